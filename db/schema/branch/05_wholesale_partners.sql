SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Wholesale returns and customer payments: the documents that lower a
-- customer's receivable besides the invoice itself. Tables only; the save
-- scripts come with the wholesale forms. Amounts are fixed-point with four
-- decimals, as on the invoice.

-- A return belongs to one invoice (TRansJual, NoJual) and copies its customer.
-- The receivable is summed per customer; the invoice's open amount per invoice.
CREATE TABLE IF NOT EXISTS tr_retjual_m (
  TransRetJ            VARCHAR(2)    NULL,
  NoRetJ               VARCHAR(11)   NOT NULL,
  TglRetJ              DATETIME      NULL,
  TglBatal             DATETIME      NULL,
  KodeCust             VARCHAR(10)   NULL,
  Keterangan           VARCHAR(200)  NULL,
  TRansJual            VARCHAR(2)    NULL,
  NoJual               VARCHAR(11)   NULL,
  DiscRp               DECIMAL(19,4) NULL DEFAULT 0,
  Tambahan             DECIMAL(19,4) NULL DEFAULT 0,
  KetTambahan          VARCHAR(50)   NULL,
  PPN                  DECIMAL(19,4) NULL DEFAULT 0,
  PPNRps               DECIMAL(19,4) NULL DEFAULT 0,
  Nilai                DECIMAL(19,4) NULL DEFAULT 0,
  Valas                VARCHAR(10)   NULL,
  ExRate               DECIMAL(19,4) NULL DEFAULT 1,
  Sisa                 DECIMAL(19,4) NULL DEFAULT 0,
  TransUIDRetJual      BIGINT        NULL,
  PlafonLimitTransaksi DECIMAL(19,4) NULL,
  PRIMARY KEY (NoRetJ),
  KEY ix_tr_retjual_m_cust (KodeCust),
  KEY ix_tr_retjual_m_jual (NoJual),
  KEY ix_tr_retjual_m_tgl (TglRetJ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The quantity already returned from an invoice line is the sum over the
-- return lines naming it, hence the index on (NoJual, ItemJual).
CREATE TABLE IF NOT EXISTS tr_retjual_d (
  TransRetJ VARCHAR(2)    NULL,
  NoRetJ    VARCHAR(11)   NOT NULL,
  ItemRetJ  INT           NOT NULL,
  TransJual VARCHAR(2)    NULL,
  NoJual    VARCHAR(11)   NULL,
  ItemJual  INT           NULL,
  KodeBrg   VARCHAR(20)   NULL,
  KodeGd    VARCHAR(5)    NULL,
  Jml       DECIMAL(19,4) NULL DEFAULT 0,
  Satuan    VARCHAR(10)   NULL,
  Harga     DECIMAL(19,4) NULL DEFAULT 0,
  Disc      DECIMAL(19,4) NULL DEFAULT 0,
  Konv      DECIMAL(19,4) NULL DEFAULT 1,
  HargaAVG  DECIMAL(19,4) NULL DEFAULT 0,
  UpdRetJX  INT           NULL,
  PRIMARY KEY (NoRetJ, ItemRetJ),
  KEY ix_tr_retjual_d_jual (NoJual, ItemJual),
  KEY ix_tr_retjual_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A customer payment: the header, the invoices it settles (tr_scrbayarjual)
-- and the means it was paid with (tr_bayarjual_d). The save rewrites all
-- three by NoBayarJ.
CREATE TABLE IF NOT EXISTS tr_bayarjual_m (
  UID                  VARCHAR(36)   NULL,
  NoBayarJ             VARCHAR(11)   NOT NULL,
  TglBayarJ            DATETIME      NULL,
  KodeCust             VARCHAR(10)   NULL,
  Keterangan           VARCHAR(200)  NULL,
  TglBatal             DATETIME      NULL,
  NOiDJurnal           VARCHAR(10)   NULL,
  NoIDJurnalB          VARCHAR(10)   NULL,
  PlafonLimitTransaksi DECIMAL(19,4) NULL,
  PRIMARY KEY (NoBayarJ),
  KEY ix_tr_bayarjual_m_cust (KodeCust),
  KEY ix_tr_bayarjual_m_tgl (TglBayarJ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- An invoice's open amount sums the allocations of every payment to it,
-- hence the index on NoJual.
CREATE TABLE IF NOT EXISTS tr_scrbayarjual (
  UID         VARCHAR(36)   NULL,
  NoBayarJ    VARCHAR(11)   NOT NULL,
  ItemSBayarJ INT           NOT NULL,
  TransJual   VARCHAR(2)    NULL,
  NoJual      VARCHAR(11)   NULL,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  PRIMARY KEY (NoBayarJ, ItemSBayarJ),
  KEY ix_tr_scrbayarjual_jual (NoJual)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_bayarjual_d (
  UID         VARCHAR(36)   NULL,
  NoBayarJ    VARCHAR(11)   NOT NULL,
  ItemDBayarJ INT           NOT NULL,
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
  PRIMARY KEY (NoBayarJ, ItemDBayarJ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
