SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Retail returns: goods a walk-in customer brings back from a retail sale.
-- A return is (TransRetJ, NoRetJ); each line points to the sale line it
-- returns (TransJual, NoJual, ItemJual) and is in that line's unit. The
-- stock and the sale line's Diretur follow the lines through the triggers
-- of triggers/branch/31_retail_returns.sql.

CREATE TABLE IF NOT EXISTS tr_retjualr_m (
  TransRetJ   VARCHAR(2)    NOT NULL,
  NoRetJ      VARCHAR(11)   NOT NULL,
  TglRetJ     DATE          NULL,
  TglBatal    DATETIME      NULL,
  NamaCust    VARCHAR(50)   NULL,
  Alamat      VARCHAR(50)   NULL,
  Kota        VARCHAR(30)   NULL,
  Keterangan  VARCHAR(200)  NULL,
  TransJual   VARCHAR(2)    NULL,
  NoJual      VARCHAR(11)   NULL,
  DiscRp      DECIMAL(19,4) NULL DEFAULT 0,
  Tambahan    DECIMAL(19,4) NULL DEFAULT 0,
  KetTambahan VARCHAR(50)   NULL,
  PPN         DOUBLE        NULL DEFAULT 0,
  PPNRps      DECIMAL(19,4) NULL DEFAULT 0,
  Nilai       DECIMAL(19,4) NULL DEFAULT 0,
  Valas       VARCHAR(10)   NULL,
  ExRate      DECIMAL(19,4) NULL DEFAULT 1,
  Sisa        DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (TransRetJ, NoRetJ),
  -- the form, the lists and the journal find a return by its number alone;
  -- unique, so that a change by number locks its own row only
  UNIQUE KEY ux_tr_retjualr_m_no (NoRetJ, TransRetJ),
  KEY ix_tr_retjualr_m_tgl (TglRetJ),
  KEY ix_tr_retjualr_m_jual (NoJual, TransJual)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_retjualr_d (
  TransRetJ VARCHAR(2)    NOT NULL,
  NoRetJ    VARCHAR(11)   NOT NULL,
  ItemRetJ  INT           NOT NULL,
  TransJual VARCHAR(2)    NULL,
  NoJual    VARCHAR(11)   NULL,
  ItemJual  INT           NULL,
  KodeBrg   VARCHAR(20)   NULL,
  KodeGd    VARCHAR(5)    NULL,
  Harga     DECIMAL(19,4) NULL DEFAULT 0,
  Disc      DECIMAL(19,4) NULL DEFAULT 0,
  Jml       DOUBLE        NULL DEFAULT 0,
  Satuan    VARCHAR(10)   NULL,
  Konv      DOUBLE        NULL DEFAULT 1,
  PRIMARY KEY (TransRetJ, NoRetJ, ItemRetJ),
  UNIQUE KEY ux_tr_retjualr_d_no (NoRetJ, TransRetJ, ItemRetJ),
  -- the returned quantity of a sale line is counted through this one
  KEY ix_tr_retjualr_d_jual (NoJual, TransJual, ItemJual),
  KEY ix_tr_retjualr_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
