SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- One row per committed save of a program session: the program writes a new
-- random mark in the transaction it commits (and takes its previous mark
-- out), so when the answer to COMMIT is lost on the way it asks a new
-- session whether the mark is there, and knows whether the save was stored.
-- Rows of a program that ended at a lost answer stay behind; they are a few
-- bytes each and nothing reads them but that lookup.
CREATE TABLE IF NOT EXISTS tb_tandasimpan (
  Tanda  CHAR(32) NOT NULL,
  Waktu  DATETIME NOT NULL,
  PRIMARY KEY (Tanda)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;
