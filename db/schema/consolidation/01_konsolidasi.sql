SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The consolidation database: the standard chart the companies' accounts
-- are mapped to, the holding's company row, and which company databases
-- each consolidation group gathers.

-- The standard chart, one copy per book year (the columns of a branch's
-- chart).
CREATE TABLE IF NOT EXISTS mperkiraan (
  Tahun         INT         NOT NULL,
  Kode_perk     VARCHAR(10) NOT NULL,
  Nama_perk     VARCHAR(50) NULL,
  Saldo_awal    DOUBLE      NULL DEFAULT 0,
  Sub_perk      VARCHAR(5)  NULL,
  Neraca        SMALLINT    NULL,
  DK            CHAR(1)     NULL,
  Saldo         DOUBLE      NULL DEFAULT 0,
  KetSub        VARCHAR(40) NULL,
  Sub           CHAR(1)     NULL DEFAULT '',
  Master_kode   VARCHAR(10) NULL DEFAULT '',
  Saldo_BlnLalu DOUBLE      NULL DEFAULT 0,
  Updater       INT         NULL,
  PRIMARY KEY (Tahun, Kode_perk),
  KEY ix_mperkiraan_kode (Kode_perk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The holding's company row (name and address on consolidated statements).
CREATE TABLE IF NOT EXISTS mKonfigurasi (
  idKonfigurasi           INT         NOT NULL,
  NamaPerusahaan          VARCHAR(90) NULL,
  AlamatKantor            VARCHAR(90) NULL,
  KotaTdTgn               VARCHAR(50) NULL,
  PerkiraanSHUThnLalu     VARCHAR(10) NULL,
  PerkiraanSHUThnBerjalan VARCHAR(10) NULL,
  PRIMARY KEY (idKonfigurasi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The company databases of each group ("All", "AllTanpaDrevanholt",
-- "Larvoseta", "LarvosetaTanpaDrevanholt", "Ventok", "Orvado"); the owner
-- fills it.
CREATE TABLE IF NOT EXISTS tm_grup_konsolidasi (
  Grup         VARCHAR(50) NOT NULL,
  DatabaseName VARCHAR(64) NOT NULL,
  PRIMARY KEY (Grup, DatabaseName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- What a consolidation run writes when the consolidation database itself is
-- the target (the routines called qualified, in this database).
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

CREATE TABLE IF NOT EXISTS neracaawal (
  kode_perk     VARCHAR(10)   NOT NULL,
  neraca        SMALLINT      NULL,
  saldo_kemarin DECIMAL(19,4) NULL,
  saldo_hariini DECIMAL(19,4) NULL,
  saldo1        DECIMAL(19,4) NULL,
  saldo_blnLalu DECIMAL(19,4) NULL,
  PRIMARY KEY (kode_perk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
