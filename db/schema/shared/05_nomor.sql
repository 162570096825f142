SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Number counters of this database (toll documents, tax batches), as in a
-- branch: one row per number drawn, written with the save that drew it; the
-- next number is counted in tb_nomor_jalan (schema/common/10_nomor_jalan.sql).
CREATE TABLE IF NOT EXISTS tb_nomor (
  Seri        VARCHAR(80)  NOT NULL,
  Periode     VARCHAR(8)   NOT NULL DEFAULT '',
  NoTerakhir  BIGINT       NOT NULL DEFAULT 0,
  Keterangan  VARCHAR(100) NULL,
  TglUbah     DATETIME     NULL,
  PRIMARY KEY (Seri, Periode, NoTerakhir)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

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
