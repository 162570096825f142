SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Toll manufacturing: dispatches of raw material to the processing unit
-- "DSV" (and the unit's dispatches of processed goods back, CabangAsal
-- "DSV"), and the branches' receipts of the processed goods. The stock of a
-- branch follows its own dispatches (out of KodeGD) and receipts (into
-- KodeGD) through the branch's toll stock routines, called in the save's
-- transaction.

CREATE TABLE IF NOT EXISTS tr_jualmaklon_m (
  NoJualMaklon   VARCHAR(12)   NOT NULL,
  CabangAsal     VARCHAR(20)   NULL,
  CabangTujuan   VARCHAR(20)   NULL,
  NoPOMaklon     VARCHAR(12)   NULL,
  TglJualMaklon  DATE          NULL,
  TglEntry       DATETIME      NULL,
  Nilai          DECIMAL(19,4) NULL DEFAULT 0,
  Keterangan     VARCHAR(255)  NULL,
  Diterima       VARCHAR(5)    NULL DEFAULT 'Tidak',
  UID            VARCHAR(36)   NULL,
  UserIDPengirim VARCHAR(50)   NULL,
  UserIDPenerima VARCHAR(50)   NULL,
  NoPol          VARCHAR(10)   NULL,
  Alamat         VARCHAR(200)  NULL,
  Kota           VARCHAR(100)  NULL,
  KodeGD         VARCHAR(10)   NULL,
  DivisiDSV      VARCHAR(15)   NULL,
  PRIMARY KEY (NoJualMaklon),
  KEY ix_tr_jualmaklon_m_uid (UID),
  KEY ix_tr_jualmaklon_m_po (NoPOMaklon)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_jualmaklon_d (
  NoJualMaklon   VARCHAR(12)   NOT NULL,
  ItemJualMaklon INT           NOT NULL,
  NoPOMaklon     VARCHAR(12)   NULL,
  KodeBrg        VARCHAR(20)   NULL,
  NamaBrg        VARCHAR(200)  NULL,
  KodeBrgJadi    VARCHAR(20)   NULL,
  NamaBrgJadi    VARCHAR(200)  NULL,
  HargaAvg       DECIMAL(19,4) NULL DEFAULT 0,
  Harga          DECIMAL(19,4) NULL DEFAULT 0,
  HargaJual      DECIMAL(19,4) NULL DEFAULT 0,
  Jml            DECIMAL(19,4) NULL DEFAULT 0,
  Satuan         VARCHAR(20)   NULL,
  Total          DECIMAL(19,4) NULL DEFAULT 0,
  UID            VARCHAR(36)   NULL,
  KodeGD         VARCHAR(10)   NULL,
  PRIMARY KEY (NoJualMaklon, ItemJualMaklon),
  KEY ix_tr_jualmaklon_d_uid (UID),
  KEY ix_tr_jualmaklon_d_po (NoPOMaklon, KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One receipt per dispatch of the processing unit (NoJualMaklonTerima).
CREATE TABLE IF NOT EXISTS tr_belimaklon_m (
  NoBeliMaklon       VARCHAR(12)   NOT NULL,
  CabangAsal         VARCHAR(20)   NULL,
  CabangTujuan       VARCHAR(20)   NULL,
  NoPOMaklon         VARCHAR(12)   NULL,
  TglBeliMaklon      DATE          NULL,
  TglEntry           DATETIME      NULL,
  Nilai              DECIMAL(19,4) NULL DEFAULT 0,
  Keterangan         VARCHAR(255)  NULL,
  UID                VARCHAR(36)   NULL,
  UserID             VARCHAR(50)   NULL,
  TransUIDBeli       BIGINT        NULL,
  KodeGD             VARCHAR(10)   NULL,
  NilaiAVG           DECIMAL(19,4) NULL DEFAULT 0,
  NoJualMaklonTerima VARCHAR(15)   NULL,
  SudahTerimaCabang  VARCHAR(5)    NULL DEFAULT 'Tidak',
  Sisa               DECIMAL(19,4) NULL DEFAULT 0,
  TglLunas           DATE          NULL,
  KodeSupp           VARCHAR(10)   NULL,
  SelesaiProduksi    VARCHAR(5)    NULL,
  PRIMARY KEY (NoBeliMaklon),
  UNIQUE KEY ux_tr_belimaklon_m_uid (UID),
  UNIQUE KEY ux_tr_belimaklon_m_terima (NoJualMaklonTerima),
  KEY ix_tr_belimaklon_m_po (NoPOMaklon)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_belimaklon_d (
  NoBeliMaklon   VARCHAR(12)   NOT NULL,
  ItemBeliMaklon INT           NOT NULL,
  KodeBrg        VARCHAR(20)   NULL,
  NamaBrg        VARCHAR(200)  NULL,
  KodeBrgMentah  VARCHAR(12)   NULL,
  NamaBrgMentah  VARCHAR(200)  NULL,
  Harga          DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg       DECIMAL(19,4) NULL DEFAULT 0,
  HargaJual      DECIMAL(19,4) NULL DEFAULT 0,
  Jml            DECIMAL(19,4) NULL DEFAULT 0,
  Satuan         VARCHAR(20)   NULL,
  Total          DECIMAL(19,4) NULL DEFAULT 0,
  NoPOMaklon     VARCHAR(12)   NULL,
  UID            VARCHAR(36)   NULL,
  KodeGD         VARCHAR(10)   NULL,
  PRIMARY KEY (NoBeliMaklon, ItemBeliMaklon),
  KEY ix_tr_belimaklon_d_uid (UID),
  KEY ix_tr_belimaklon_d_po (NoPOMaklon, KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Goods returned between a branch and the processing unit, written by the
-- unit's own system: from a branch to "DSV" they leave the line's KodeGd,
-- from "DSV" to a branch they come back into it. The shared triggers queue
-- each change for the branches concerned (tb_antrian_stock).
CREATE TABLE IF NOT EXISTS tr_returmaklon_m (
  NoReturMaklon  VARCHAR(12) NOT NULL,
  TglReturMaklon DATE        NULL,
  CabangAsal     VARCHAR(20) NULL,
  CabangTujuan   VARCHAR(20) NULL,
  PRIMARY KEY (NoReturMaklon)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_returmaklon_d (
  NoReturMaklon   VARCHAR(12)   NOT NULL,
  itemReturMaklon INT           NOT NULL,
  KodeBrg         VARCHAR(20)   NULL,
  KodeGd          VARCHAR(10)   NULL,
  Jml             DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg        DECIMAL(19,4) NULL,
  PRIMARY KEY (NoReturMaklon, itemReturMaklon)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
