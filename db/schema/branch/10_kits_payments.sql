SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Kit payments: the header, the kit sales it settles
-- (tr_scrbayarjualrakitan) and the means it was paid with
-- (tr_bayarjualrakitan_d). A kit sale's open amount (tr_jualrakitan_m.Sisa)
-- is kept net of the settlements by the database.
CREATE TABLE IF NOT EXISTS tr_bayarjualrakitan_m (
  NoBayarJ    VARCHAR(11)  NOT NULL,
  TglBayarJ   DATE         NULL,
  KodeCust    VARCHAR(10)  NULL,
  Keterangan  VARCHAR(200) NULL,
  TglBatal    DATE         NULL,
  NOiDJurnal  VARCHAR(10)  NULL,
  NoIDJurnalB VARCHAR(10)  NULL,
  PRIMARY KEY (NoBayarJ),
  KEY ix_tr_bayarjualrakitan_m_cust (KodeCust),
  KEY ix_tr_bayarjualrakitan_m_tgl (TglBayarJ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_scrbayarjualrakitan (
  NoBayarJ    VARCHAR(11)   NOT NULL,
  ItemsBayarJ INT           NOT NULL,
  TransJual   VARCHAR(2)    NULL,
  NoJual      VARCHAR(11)   NULL,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  PRIMARY KEY (NoBayarJ, ItemsBayarJ),
  KEY ix_tr_scrbayarjualrakitan_jual (NoJual)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_bayarjualrakitan_d (
  NoBayarJ    VARCHAR(11)   NOT NULL,
  ItemDBayarJ INT           NOT NULL,
  KodeByr     VARCHAR(10)   NULL,
  KodeRek     VARCHAR(20)   NULL,
  NoBg        VARCHAR(20)   NULL,
  Bank        VARCHAR(20)   NULL,
  Trans       VARCHAR(2)    NULL,
  NoBukti     VARCHAR(11)   NULL,
  TglJt       DATE          NULL,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  TglLunas    DATE          NULL,
  PRIMARY KEY (NoBayarJ, ItemDBayarJ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
