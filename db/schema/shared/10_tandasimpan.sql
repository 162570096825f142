SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- The commit marks of the shared connection (the branch's own are in each
-- branch database): a branch that sends into the shared database and loses
-- the answer to its COMMIT asks a new session whether its mark is here, and
-- knows whether the shared rows were stored before it marks its documents
-- as sent.
CREATE TABLE IF NOT EXISTS tb_tandasimpan (
  Tanda  CHAR(32) NOT NULL,
  Waktu  DATETIME NOT NULL,
  PRIMARY KEY (Tanda)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;
