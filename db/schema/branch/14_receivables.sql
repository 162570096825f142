SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- The payment term of a wholesale invoice in days, shown on the receivables
-- card (0 until a form writes it).
ALTER TABLE tr_jual_m ADD COLUMN IF NOT EXISTS Termin INT NULL DEFAULT 0;

