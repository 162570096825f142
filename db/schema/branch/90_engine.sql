-- Tables the database keeps for itself.

-- Number counters: one row per number drawn (Seri, Periode, NoTerakhir),
-- InnoDB, so that the numbers of a series are written with the save that
-- drew them and go with it to a replica or the other nodes of a cluster.
-- A draw only ever adds a row of its own, so it waits for no other desk's
-- open save; which number comes next is counted in tb_nomor_jalan
-- (schema/common/10_nomor_jalan.sql). The series' last number is the highest
-- row; a number drawn in a save that rolls back leaves no row.
CREATE TABLE IF NOT EXISTS tb_nomor (
  Seri        VARCHAR(80)  NOT NULL,
  Periode     VARCHAR(8)   NOT NULL DEFAULT '',
  NoTerakhir  BIGINT       NOT NULL DEFAULT 0,
  Keterangan  VARCHAR(100) NULL,
  TglUbah     DATETIME     NULL,
  PRIMARY KEY (Seri, Periode, NoTerakhir)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Ids of texts (GetTransUID): one row per text, the id handed out by the
-- auto-increment, which holds no lock until the drawing transaction ends.
CREATE TABLE IF NOT EXISTS tb_transuid (
  ID   BIGINT       NOT NULL AUTO_INCREMENT,
  Teks VARCHAR(100) NOT NULL,
  PRIMARY KEY (ID),
  UNIQUE KEY ux_tb_transuid_teks (Teks)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
