SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Stock effects of shared documents waiting for the branches: a trigger of
-- this database cannot write into a branch database, so it records here
-- which document changed for which branch database; each branch applies its
-- own rows (TerapkanAntrianStock, run by its event and by HitungPosisiStock)
-- and stamps TglProses.
CREATE TABLE IF NOT EXISTS tb_antrian_stock (
  ID           BIGINT      NOT NULL AUTO_INCREMENT,
  DatabaseName VARCHAR(64) NOT NULL,
  Sumber       VARCHAR(30) NOT NULL,
  NoDokumen    VARCHAR(20) NOT NULL,
  TglBuat      DATETIME    NULL,
  TglProses    DATETIME    NULL,
  PRIMARY KEY (ID),
  KEY ix_tb_antrian_stock_db (DatabaseName, TglProses)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
