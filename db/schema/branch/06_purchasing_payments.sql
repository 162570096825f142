SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Supplier payments: the header, the purchases it settles (tr_scrbayarbeli)
-- and the means it was paid with (tr_bayarbeli_d). The save rewrites all
-- three by NoBayarB. A supplier's payable sums the settlements of its
-- payments and some of their means (credit and debit notes, returns,
-- deposits), hence the indexes on KodeSupp and NoBayarB.
CREATE TABLE IF NOT EXISTS tr_bayarbeli_m (
  UID                  VARCHAR(36)   NULL,
  NoBayarB             VARCHAR(11)   NOT NULL,
  TglBayarB            DATETIME      NULL,
  KodeSupp             VARCHAR(10)   NULL,
  Keterangan           VARCHAR(200)  NULL,
  TglBatal             DATETIME      NULL,
  NOiDJurnal           VARCHAR(10)   NULL,
  NoIDJurnalB          VARCHAR(10)   NULL,
  PRIMARY KEY (NoBayarB),
  KEY ix_tr_bayarbeli_m_supp (KodeSupp),
  KEY ix_tr_bayarbeli_m_tgl (TglBayarB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A purchase's open amount sums the settlements of every payment to it,
-- hence the index on NoBeli.
CREATE TABLE IF NOT EXISTS tr_scrbayarbeli (
  UID         VARCHAR(36)   NULL,
  NoBayarB    VARCHAR(11)   NOT NULL,
  ItemSBayarB INT           NOT NULL,
  TransBeli   VARCHAR(2)    NULL,
  NoBeli      VARCHAR(11)   NULL,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  PRIMARY KEY (NoBayarB, ItemSBayarB),
  KEY ix_tr_scrbayarbeli_beli (NoBeli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_bayarbeli_d (
  UID         VARCHAR(36)   NULL,
  NoBayarB    VARCHAR(11)   NOT NULL,
  ItemDBayarB INT           NOT NULL,
  KodeByr     VARCHAR(10)   NULL,
  KodeRek     VARCHAR(20)   NULL,
  NoBG        VARCHAR(20)   NULL,
  Bank        VARCHAR(20)   NULL,
  Trans       VARCHAR(2)    NULL,
  NoBukti     VARCHAR(11)   NULL,
  TglJT       DATETIME      NULL,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  TglLunas    DATETIME      NULL,
  PRIMARY KEY (NoBayarB, ItemDBayarB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A supplier's returns are summed per supplier.
ALTER TABLE tr_retbeli_m ADD KEY IF NOT EXISTS ix_tr_retbeli_m_supp (KodeSupp);

-- Payments of toll-manufacturing receipts (the receipts live in the shared
-- database, tr_belimaklon_m). The payer is a supplier (KodeSupp) or a
-- division (Divisi, no supplier).
CREATE TABLE IF NOT EXISTS tr_bayarbelimaklon_m (
  NoBayarB    VARCHAR(11)  NOT NULL,
  TglBayarB   DATETIME     NULL,
  KodeSupp    VARCHAR(10)  NULL,
  Divisi      VARCHAR(50)  NULL,
  Keterangan  VARCHAR(200) NULL,
  DivisiDSV   VARCHAR(5)   NULL,
  UID         VARCHAR(36)  NULL,
  TglBatal    DATETIME     NULL,
  NOiDJurnal  VARCHAR(10)  NULL,
  NoIDJurnalB VARCHAR(10)  NULL,
  PRIMARY KEY (NoBayarB),
  KEY ix_tr_bayarbelimaklon_m_supp (KodeSupp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A receipt's open amount sums this branch's settlements of it.
CREATE TABLE IF NOT EXISTS tr_scrbayarbelimaklon (
  NoBayarB     VARCHAR(11)   NOT NULL,
  ItemSBayarB  INT           NOT NULL,
  TransBeli    VARCHAR(2)    NULL,
  NoBeliMaklon VARCHAR(12)   NULL,
  Nilai        DECIMAL(19,4) NULL DEFAULT 0,
  Valas        VARCHAR(10)   NULL,
  ExRate       DECIMAL(19,4) NULL DEFAULT 1,
  UID          VARCHAR(36)   NULL,
  PRIMARY KEY (NoBayarB, ItemSBayarB),
  KEY ix_tr_scrbayarbelimaklon_beli (NoBeliMaklon)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_bayarbelimaklon_d (
  NoBayarB    VARCHAR(11)   NOT NULL,
  ItemDBayarB INT           NOT NULL,
  KodeByr     VARCHAR(10)   NULL,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  NoBG        VARCHAR(20)   NULL,
  Bank        VARCHAR(20)   NULL,
  TglJT       DATETIME      NULL,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  KodeRek     VARCHAR(20)   NULL,
  Trans       VARCHAR(2)    NULL,
  NoBukti     VARCHAR(11)   NULL,
  TglLunas    DATETIME      NULL,
  UID         VARCHAR(36)   NULL,
  PRIMARY KEY (NoBayarB, ItemDBayarB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The payable recount reads a supplier's purchases from this index alone.
ALTER TABLE tr_beli_m
  ADD KEY IF NOT EXISTS ix_tr_beli_m_hutang (KodeSupp, TglBeli, Nilai, BayarTunai, TglBatal);
