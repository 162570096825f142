SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Inventory: the stock row of each item and warehouse and the opening stock.
-- Tables only; the stock routines and triggers keep tm_stockbrg and the
-- stock ledger.

-- One row per item and warehouse; quantities are in base units. A missing
-- row means no stock: every reader treats it so, and the stock routines
-- create the row on the first movement. StockPO is the quantity on open sales
-- orders; Stock0..Stock3 split the stock into the item's base and larger units
-- for the lists that show it so.
CREATE TABLE IF NOT EXISTS tm_stockbrg (
  KodeBrg     VARCHAR(20)   NOT NULL,
  KodeGd      VARCHAR(10)   NOT NULL,
  NamaBrg     VARCHAR(100)  NULL,
  StockAwal   DECIMAL(19,4) NULL DEFAULT 0,
  Stock       DECIMAL(19,4) NULL DEFAULT 0,
  StockAkhir  DECIMAL(19,4) NULL DEFAULT 0,
  Stock0      DECIMAL(19,4) NULL DEFAULT 0,
  Stock1      DECIMAL(19,4) NULL DEFAULT 0,
  Stock2      DECIMAL(19,4) NULL DEFAULT 0,
  Stock3      DECIMAL(19,4) NULL DEFAULT 0,
  StockPO     DECIMAL(19,4) NULL DEFAULT 0,
  NilaiAwal   DECIMAL(19,4) NULL DEFAULT 0,
  TglAwal     DATE          NULL,
  PRIMARY KEY (KodeBrg, KodeGd),
  -- warehouse-wide reads (positions, stock takes) start from the warehouse
  KEY ix_tm_stockbrg_gd (KodeGd, KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Opening stock: one row per item, held in the one warehouse KodeGd. The
-- base-unit quantity is SaldoAwal * Konv (a missing Konv counts 1).
CREATE TABLE IF NOT EXISTS tb_saldoawal (
  KodeBrg    VARCHAR(20)   NOT NULL,
  NamaBrg    VARCHAR(50)   NULL,
  KodeGol    VARCHAR(10)   NULL,
  KodeGd     VARCHAR(5)    NULL,
  Satuan     VARCHAR(10)   NULL,
  Konv       DOUBLE        NULL DEFAULT 1,
  SaldoAwal  DOUBLE        NULL DEFAULT 0,
  HargaAvg   DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The stock ledger: one row per document line and side of every stock
-- movement the database has applied, in base units. Only the stock routines
-- write it; tm_stockbrg.StockAkhir of a pair is always the sum of Debet -
-- Kredit of its rows. A document's rows are found by (Sumber, TransID,
-- NoTrans, NoItemTrans) and Batal; the opening stock of an item is one row dated
-- 1999-12-31 with the item code as its number. A cancelled document keeps
-- its rows and gets one reversal row each (Batal = 1), dated its
-- cancellation.
CREATE TABLE IF NOT EXISTS tr_kartustock_new (
  ID           BIGINT        NOT NULL AUTO_INCREMENT,
  KodeBrg      VARCHAR(20)   NOT NULL,
  KodeGD       VARCHAR(10)   NOT NULL,
  Tanggal      DATE          NULL,
  TanggalEntry DATETIME(3)   NULL,
  Tipe         VARCHAR(15)   NULL,
  KodeMutasi   VARCHAR(5)    NULL,
  TransID      VARCHAR(2)    NOT NULL DEFAULT '',
  -- wide enough for an item code: the opening stock is numbered by it
  NoTrans      VARCHAR(20)   NOT NULL DEFAULT '',
  NoItemTrans  INT           NOT NULL DEFAULT 0,
  -- rows of one line and side: 0, or 0 and 1 for a line with two sides
  Urut         TINYINT       NOT NULL DEFAULT 0,
  Keterangan   VARCHAR(300)  NULL,
  DK           VARCHAR(6)    NULL,
  Debet        DECIMAL(19,4) NOT NULL DEFAULT 0,
  Kredit       DECIMAL(19,4) NOT NULL DEFAULT 0,
  Sumber       VARCHAR(30)   NOT NULL DEFAULT '',
  HargaSatuan  DECIMAL(19,4) NULL,
  Batal        TINYINT       NOT NULL DEFAULT 0,
  PRIMARY KEY (ID),
  KEY ix_kartustock_pasangan (KodeBrg, KodeGD),
  KEY ix_kartustock_tanggal (KodeBrg, Tanggal, TanggalEntry),
  -- A line's rows are looked for by their whole key, and only when they
  -- exist, which locks just them: the gaps where other desks write their new
  -- documents stay free.
  UNIQUE KEY uk_kartustock_baris (Sumber, Batal, TransID, NoTrans, NoItemTrans, Urut)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
