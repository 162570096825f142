-- Tables the database keeps for itself.

-- Number counters. Aria is crash-safe but not transactional: a number is
-- taken in one statement, no lock is held until the drawing transaction
-- ends (one cash desk's open sale never blocks another's), and a number
-- drawn in a save that rolls back is simply not used again.
CREATE TABLE IF NOT EXISTS tb_nomor (
  Seri        VARCHAR(80)  NOT NULL,
  Periode     VARCHAR(8)   NOT NULL DEFAULT '',
  NoTerakhir  BIGINT       NOT NULL DEFAULT 0,
  Keterangan  VARCHAR(100) NULL,
  TglUbah     DATETIME     NULL,
  PRIMARY KEY (Seri, Periode)
) ENGINE=Aria DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Ids of texts (GetTransUID): one row per text, the id handed out by the
-- auto-increment, which holds no lock until the drawing transaction ends.
CREATE TABLE IF NOT EXISTS tb_transuid (
  ID   BIGINT       NOT NULL AUTO_INCREMENT,
  Teks VARCHAR(100) NOT NULL,
  PRIMARY KEY (ID),
  UNIQUE KEY ux_tb_transuid_teks (Teks)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
