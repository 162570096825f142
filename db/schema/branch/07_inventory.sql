SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Inventory: the stock row of each item and warehouse and the opening stock.
-- Tables only; the stock routines and triggers keep tm_stockbrg.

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
