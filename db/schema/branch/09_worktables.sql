SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Work tables of the balance routines and the statements. The tables here
-- keep no rows: each run makes the session's own temporary table of the same
-- name and columns from them (lap_TabelKerja) and fills that for one year, so
-- it holds one row per account of that year and no other user sees or waits
-- on it.

-- Balances per account. A NULL amount means "not computed for this row"
-- (another level, an account with neither "D" nor "K" as its side, or a
-- missing opening balance where that leaves the balance unknown); the
-- statements tell it apart from a balance of 0.
CREATE TABLE IF NOT EXISTS neracaawal (
  kode_perk     VARCHAR(10)   NOT NULL,
  neraca        SMALLINT      NULL,
  saldo_kemarin DECIMAL(19,4) NULL,
  saldo_hariini DECIMAL(19,4) NULL,
  saldo1        DECIMAL(19,4) NULL,
  saldo_blnLalu DECIMAL(19,4) NULL,
  -- the roll-ups sum these rows by code: a second copy of an account (two
  -- runs interleaving without a transaction) must fail rather than count twice
  PRIMARY KEY (kode_perk),
  KEY ix_neracaawal_neraca (neraca)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Opening balances of the general ledger, one row per account.
CREATE TABLE IF NOT EXISTS bukubesarawal (
  kode_perk     VARCHAR(10)   NOT NULL,
  nama_perk     VARCHAR(50)   NULL,
  neraca        SMALLINT      NULL,
  dk            CHAR(1)       NULL,
  saldo_kemarin DECIMAL(19,4) NULL,
  PRIMARY KEY (kode_perk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The comparative balance sheet of a date (NeracaKomparatif): one section
-- "AKTIVA" / "PASIVA" per row, Row_id the line within it, 999 the totals.
CREATE TABLE IF NOT EXISTS LapNeracaKomperatif (
  Jenis         VARCHAR(10) NULL,
  Row_id        INT         NULL,
  Kode_perk     VARCHAR(15) NULL,
  Nama_perk     VARCHAR(50) NULL,
  JumlahBlnIni  DOUBLE      NULL,
  JumlahBlnLalu DOUBLE      NULL,
  SelisihRp     DOUBLE      NULL,
  SelisihPersen DOUBLE      NULL,
  KEY ix_lapneracakomperatif (Jenis, Row_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The comparative expenses of a date's month (lapbebankomperatif).
CREATE TABLE IF NOT EXISTS lapbebankomperatif (
  Jenis         VARCHAR(10)  NULL,
  Row_id        INT          NULL,
  Kode_perk     VARCHAR(10)  NULL,
  Nama_perk     VARCHAR(100) NULL,
  JumlahBlnIni  DOUBLE       NULL,
  JumlahBlnLalu DOUBLE       NULL,
  SelisihRp     DOUBLE       NULL,
  SelisihPersen DOUBLE       NULL,
  KEY ix_lapbebankomperatif (Jenis, Row_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The consolidated chart a consolidation run fills (the session's own, as
-- the tables above): one row per standard account of the run's year, Saldo
-- its consolidated balance.
CREATE TABLE IF NOT EXISTS mperkiraan_konsolidasi (
  Tahun     INT           NOT NULL,
  Kode_perk VARCHAR(10)   NOT NULL,
  Nama_perk VARCHAR(50)   NULL,
  Neraca    SMALLINT      NULL,
  Sub       CHAR(1)       NULL DEFAULT '',
  DK        CHAR(1)       NULL,
  Saldo     DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (Tahun, Kode_perk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- --- financial statements ------------------------------------------------------
-- Each statement fills the session's own copy of its table (see above) and
-- reads its print back, so two PCs printing at once each print their own
-- build. Amounts are the printed texts; the
-- detailed balance sheet keeps its subtotals and totals as numbers too, so
-- that its balance check never reads display text back.

-- The balance sheet's two columns: assets and liabilities with equity.
-- Lines of one Row_id print side by side; 999 holds the column's total.
CREATE TABLE IF NOT EXISTS LapNeracaA (
  Row_id    INT          NOT NULL,
  No        VARCHAR(5)   NULL,
  Nama_perk VARCHAR(30)  NULL,
  Kode_perk VARCHAR(10)  NULL,
  jumlah    VARCHAR(30)  NULL,
  KEY ix_row (Row_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS LapNeracaP (
  Row_id    INT          NOT NULL,
  No        VARCHAR(5)   NULL,
  Nama_perk VARCHAR(60)  NULL,
  Kode_perk VARCHAR(10)  NULL,
  jumlah    VARCHAR(30)  NULL,
  KEY ix_row (Row_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The profit and loss statement as its layout file lays it out: one row per
-- line of the file, Kelompok the page group ("~" opens the next).
CREATE TABLE IF NOT EXISTS laprugilaba (
  Kelompok INT          NOT NULL,
  Row_id   VARCHAR(10)  NOT NULL,
  Uraian   VARCHAR(80)  NULL,
  perk1    VARCHAR(15)  NULL,
  perk2    VARCHAR(15)  NULL,
  kode     VARCHAR(3)   NULL,
  jumlah1  VARCHAR(30)  NULL,
  jumlah2  VARCHAR(30)  NULL,
  KEY ix_laprugilaba (Kelompok)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The detailed balance sheet: "AKTIVA" then "PASIVA", Row_id the line within
-- the side in code order, 999 the side's total. Tot_Nilai is the subtotal or
-- total as a number (NULL on account lines).
CREATE TABLE IF NOT EXISTS laprincianneraca (
  Jenis      VARCHAR(10)   NOT NULL,
  Row_id     BIGINT        NOT NULL,
  Kode_Perk  VARCHAR(10)   NULL,
  Nama_Perk  VARCHAR(50)   NULL,
  Jumlah     VARCHAR(60)   NULL,
  Tot_Jumlah VARCHAR(60)   NULL,
  Tot_Nilai  DECIMAL(19,4) NULL,
  PRIMARY KEY (Jenis, Row_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The detailed profit and loss, also of a period and of a division:
-- " PENDAPATAN" (its blank sorts it first) then "BEBAN", 999 the section total.
CREATE TABLE IF NOT EXISTS LapRincianRugiLaba (
  Jenis      VARCHAR(15)  NOT NULL,
  Row_id     INT          NOT NULL,
  Kode_perk  VARCHAR(10)  NULL,
  Nama_perk  VARCHAR(60)  NULL,
  jumlah     VARCHAR(30)  NULL,
  tot_jumlah VARCHAR(30)  NULL,
  KEY ix_laprincianrugilaba (Jenis, Row_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
