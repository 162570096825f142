SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Purchasing: purchases and purchase returns, the documents of this
-- subsystem that move stock. Tables only; the stock and cost effect of a
-- document is applied by StockBefore/StockAfter (routines/branch/31_stock_documents.sql).

-- A purchase is (TransBeli, NoBeli); its lines, returns and payments find it
-- by NoBeli alone.
CREATE TABLE IF NOT EXISTS tr_beli_m (
  TransBeli   VARCHAR(2)    NOT NULL,
  NoBeli      VARCHAR(11)   NOT NULL,
  TglBeli     DATETIME      NULL,
  TglBatal    DATETIME      NULL,
  KodeSupp    VARCHAR(10)   NULL,
  NamaSupp    VARCHAR(50)   NULL,
  Keterangan  VARCHAR(100)  NULL,
  NoSJ        VARCHAR(30)   NULL,
  TglJT       DATETIME      NULL,
  DiscRp      DECIMAL(19,4) NULL DEFAULT 0,
  Tambahan    DECIMAL(19,4) NULL DEFAULT 0,
  KetTambahan VARCHAR(50)   NULL,
  PPN         DOUBLE        NULL DEFAULT 0,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  Sisa        DECIMAL(19,4) NULL DEFAULT 0,
  NPWP        VARCHAR(20)   NULL,
  NoTitip     VARCHAR(11)   NULL,
  NilaiTitip  DECIMAL(19,4) NULL DEFAULT 0,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  PPNRps      DECIMAL(19,4) NULL DEFAULT 0,
  TipePPN     VARCHAR(3)    NULL,
  NoFPajak    VARCHAR(20)   NULL,
  TglFPajak   DATETIME      NULL,
  BayarTunai  DECIMAL(19,4) NULL DEFAULT 0,
  UID         VARCHAR(36)   NULL,
  SyncID      BIGINT        NULL,
  IsTransPPN  VARCHAR(15)   NULL,
  UIDMutasi   VARCHAR(36)   NULL,
  SubTotal    DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (TransBeli, NoBeli),
  KEY ix_tr_beli_m_no (NoBeli),
  KEY ix_tr_beli_m_tgl (TglBeli),
  KEY ix_tr_beli_m_supp (KodeSupp, Sisa),
  KEY ix_tr_beli_m_uid (UID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Harga is per base unit: a line's value is Jml x Konv x Harga x (1 - Disc/100).
CREATE TABLE IF NOT EXISTS tr_beli_d (
  IDBeli     BIGINT        NOT NULL AUTO_INCREMENT,
  TransBeli  VARCHAR(2)    NULL,
  NoBeli     VARCHAR(11)   NULL,
  ItemBeli   INT           NULL,
  NoPO       VARCHAR(11)   NULL,
  ItemPO     INT           NULL,
  KodeBrg    VARCHAR(20)   NULL,
  KodeGd     VARCHAR(5)    NULL,
  NamaBrg    VARCHAR(100)  NULL,
  Jml        DOUBLE        NULL DEFAULT 0,
  Satuan     VARCHAR(10)   NULL,
  Konv       DOUBLE        NULL DEFAULT 1,
  Harga      DECIMAL(19,4) NULL DEFAULT 0,
  Disc       DOUBLE        NULL DEFAULT 0,
  total      DECIMAL(19,4) NULL DEFAULT 0,
  Diretur    DOUBLE        NULL DEFAULT 0,
  JmlTitip   DOUBLE        NULL,
  hargajual  DECIMAL(19,4) NULL,
  UpdBeliX   INT           NULL,
  UIDMutasi  VARCHAR(36)   NULL,
  ItemMutasi INT           NULL,
  PRIMARY KEY (IDBeli),
  KEY ix_tr_beli_d_no (NoBeli, ItemBeli),
  KEY ix_tr_beli_d_brg (KodeBrg),
  -- a purchase order line's received quantity sums the purchase lines drawn from it
  KEY ix_tr_beli_d_po (NoPO, ItemPO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_retbeli_m (
  TransRetB       VARCHAR(2)    NULL,
  NoRetB          VARCHAR(11)   NOT NULL,
  TglRetB         DATE          NULL,
  TglBatal        DATETIME      NULL,
  KodeSupp        VARCHAR(10)   NULL,
  Keterangan      VARCHAR(200)  NULL,
  TRansBeli       VARCHAR(2)    NULL,
  NoBeli          VARCHAR(11)   NULL,
  DiscRp          DOUBLE        NULL DEFAULT 0,
  KetTambahan     VARCHAR(50)   NULL,
  Tambahan        DOUBLE        NULL DEFAULT 0,
  PPN             DOUBLE        NULL DEFAULT 0,
  PPNRps          DOUBLE        NULL DEFAULT 0,
  Nilai           DOUBLE        NULL DEFAULT 0,
  Sisa            DOUBLE        NULL DEFAULT 0,
  valas           VARCHAR(10)   NULL,
  ExRate          DOUBLE        NULL DEFAULT 1,
  TransUIDRetBeli BIGINT        NULL,
  PRIMARY KEY (NoRetB),
  KEY ix_tr_retbeli_m_beli (NoBeli),
  KEY ix_tr_retbeli_m_tgl (TglRetB)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_retbeli_d (
  TransRetB VARCHAR(2)  NULL,
  NoRetB    VARCHAR(11) NOT NULL,
  ItemRetB  INT         NOT NULL,
  TransBeli VARCHAR(2)  NULL,
  NoBeli    VARCHAR(11) NULL,
  ItemBeli  INT         NULL,
  KodeBrg   VARCHAR(20) NULL,
  KodeGd    VARCHAR(5)  NULL,
  Jml       DOUBLE      NULL DEFAULT 0,
  Satuan    VARCHAR(10) NULL,
  Harga     DOUBLE      NULL DEFAULT 0,
  Disc      DOUBLE      NULL DEFAULT 0,
  Konv      DOUBLE      NULL DEFAULT 1,
  Replaced  VARCHAR(1)  NULL,
  Locked    VARCHAR(1)  NULL,
  Direplace DOUBLE      NULL,
  Sisa      DOUBLE      NULL,
  UpdRetBX  INT         NULL,
  PRIMARY KEY (NoRetB, ItemRetB),
  -- the quantity already returned of a purchase line
  KEY ix_tr_retbeli_d_beli (NoBeli, ItemBeli),
  KEY ix_tr_retbeli_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
