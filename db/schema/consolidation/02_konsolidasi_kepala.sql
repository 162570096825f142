SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The holding's heading and signatory on the consolidated statements: the
-- same columns a branch's company row has for its own statements.
ALTER TABLE mKonfigurasi
  ADD COLUMN IF NOT EXISTS Telepon   VARCHAR(50) NULL,
  ADD COLUMN IF NOT EXISTS NmNeraca  VARCHAR(30) NULL,
  ADD COLUMN IF NOT EXISTS JbtNeraca VARCHAR(20) NULL;
