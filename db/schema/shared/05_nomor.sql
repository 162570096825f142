SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Number counters of this database (toll documents, tax batches), as in a
-- branch: Aria, so a number is taken in one statement and no lock is held
-- until the drawing transaction ends.
CREATE TABLE IF NOT EXISTS tb_nomor (
  Seri        VARCHAR(80)  NOT NULL,
  Periode     VARCHAR(8)   NOT NULL DEFAULT '',
  NoTerakhir  BIGINT       NOT NULL DEFAULT 0,
  Keterangan  VARCHAR(100) NULL,
  TglUbah     DATETIME     NULL,
  PRIMARY KEY (Seri, Periode)
) ENGINE=Aria DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Branch-transfer numbers: the sender inserts a row (a fresh UUID in NoTrans
-- and the two-digit year) and builds the number from its ID. The
-- auto-increment cannot hand out an ID twice and holds no lock until commit.
CREATE TABLE IF NOT EXISTS tb_urut (
  ID      BIGINT      NOT NULL AUTO_INCREMENT,
  NoTrans VARCHAR(36) NULL,
  Tgl     VARCHAR(4)  NULL,
  PRIMARY KEY (ID),
  KEY ix_tb_urut_notrans (NoTrans)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
