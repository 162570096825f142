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
-- The item list sorted by its stock column reads the stock rows in this
-- order, a page at a time (the stock row's own index: a sale changes the
-- row it already locks, and no other).
ALTER TABLE tm_stockbrg ADD KEY IF NOT EXISTS ix_tm_stockbrg_akhir (StockAkhir, KodeBrg);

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

-- Stock corrections: a "Tambah" document raises the stock of its warehouse
-- by each line's SelisihLebih, a "Kurang" document lowers it by
-- SelisihKurang (base units, Konv is always 1).
CREATE TABLE IF NOT EXISTS tr_koreksistc_m (
  NoKoreksi       VARCHAR(15)  NOT NULL,
  TglKoreksi      DATE         NULL,
  KodePerk        VARCHAR(10)  NULL,
  KodeGDKoreksi   VARCHAR(10)  NULL,
  JenisKoreksi    CHAR(6)      NULL,
  Keterangan      VARCHAR(255) NULL,
  Nilai           DOUBLE       NULL DEFAULT 0,
  TransUIDKoreksi BIGINT       NULL,
  PRIMARY KEY (NoKoreksi),
  KEY ix_tr_koreksistc_m_tgl (TglKoreksi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_koreksistc_d (
  NoKoreksi     VARCHAR(15) NOT NULL,
  ItemDet       INT         NOT NULL,
  KodeBrg       VARCHAR(20) NULL,
  JmlSebelum    DOUBLE      NULL DEFAULT 0,
  SelisihLebih  DOUBLE      NULL DEFAULT 0,
  SelisihKurang DOUBLE      NULL DEFAULT 0,
  JmlSesudah    DOUBLE      NULL DEFAULT 0,
  Harga         DOUBLE      NULL DEFAULT 0,
  Konv          DOUBLE      NULL DEFAULT 1,
  Satuan        VARCHAR(10) NULL,
  KodeGd        VARCHAR(15) NULL,
  PRIMARY KEY (NoKoreksi, ItemDet),
  KEY ix_tr_koreksistc_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Damaged goods written off.
CREATE TABLE IF NOT EXISTS tr_buanggd_m (
  NoBuangGd  VARCHAR(11)  NOT NULL,
  TglBuangGd DATETIME     NULL,
  Keterangan VARCHAR(200) NULL,
  TglBatal   DATETIME     NULL,
  PRIMARY KEY (NoBuangGd),
  KEY ix_tr_buanggd_m_tgl (TglBuangGd)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_buanggd_d (
  NoBuangGd  VARCHAR(11) NOT NULL,
  ItemDet    INT         NOT NULL,
  KodeBrg    VARCHAR(20) NULL,
  KodeGdAsal VARCHAR(5)  NULL,
  Jumlah     DOUBLE      NULL DEFAULT 0,
  Satuan     VARCHAR(10) NULL,
  Konv       DOUBLE      NULL DEFAULT 1,
  Harga      DOUBLE      NULL DEFAULT 0,
  Hpp        DOUBLE      NULL,
  PRIMARY KEY (NoBuangGd, ItemDet),
  KEY ix_tr_buanggd_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Transfers between the warehouses of this branch.
CREATE TABLE IF NOT EXISTS tr_pindahgd_m (
  NoPindahGd   VARCHAR(11)  NOT NULL,
  TglPindahGd  DATETIME     NULL,
  KodeGDAsal   VARCHAR(15)  NULL,
  KodeGDTujuan VARCHAR(15)  NULL,
  Keterangan   VARCHAR(200) NULL,
  `User`       VARCHAR(30)  NULL,
  TotAVG       DOUBLE       NULL DEFAULT 0,
  TotJual      DOUBLE       NULL DEFAULT 0,
  TglBatal     DATETIME     NULL,
  PRIMARY KEY (NoPindahGd),
  KEY ix_tr_pindahgd_m_tgl (TglPindahGd)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_pindahgd_d (
  NoPindahGd   VARCHAR(11) NOT NULL,
  ItemDet      INT         NOT NULL,
  KodeBrg      VARCHAR(20) NULL,
  KodeGdAsal   VARCHAR(5)  NULL,
  KodeGdTujuan VARCHAR(5)  NULL,
  Jumlah       DOUBLE      NULL DEFAULT 0,
  Satuan       VARCHAR(10) NULL,
  Konv         INT         NULL DEFAULT 1,
  HargaAVG     DOUBLE      NULL DEFAULT 0,
  HargaJual    DOUBLE      NULL DEFAULT 0,
  TotalAVG     DOUBLE      NULL DEFAULT 0,
  TotalJual    DOUBLE      NULL DEFAULT 0,
  PRIMARY KEY (NoPindahGd, ItemDet),
  KEY ix_tr_pindahgd_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The average-cost card of one item: the model of the work table, and the
-- table itself. The card routines fill a temporary table of the same name
-- made from the model, so each session sees its own card; the permanent one
-- stays empty and lets a session clear its card before its first replay. Urut
-- keeps the rows in card order.
CREATE TABLE IF NOT EXISTS tr_kartuStock_dasar (
  Urut          INT           NOT NULL AUTO_INCREMENT,
  KodeGD        VARCHAR(10)   NULL,
  TglTransaksi  DATE          NULL,
  Keterangan    VARCHAR(150)  NULL,
  NoBukti       VARCHAR(30)   NULL,
  Debet         DECIMAL(19,4) NULL DEFAULT 0,
  Kredit        DECIMAL(19,4) NULL DEFAULT 0,
  SaldoStock    DECIMAL(19,4) NULL DEFAULT 0,
  HargaAVG      DECIMAL(19,4) NULL DEFAULT 0,
  TotalHargaAVG DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (Urut)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_kartuStock LIKE tr_kartuStock_dasar;

-- Buffer stock per item (CalculateStockBufferZSL): safety stock and reorder
-- point in base units, whole numbers.
CREATE TABLE IF NOT EXISTS tr_bufferstock (
  KodeBrg     VARCHAR(20)   NOT NULL,
  SafetyStock INT           NULL DEFAULT 0,
  ROP         INT           NULL DEFAULT 0,
  JenisBuffer VARCHAR(18)   NULL,
  RataHarian  DECIMAL(19,4) NULL DEFAULT 0,
  TglHitung   DATETIME      NULL,
  PRIMARY KEY (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The documents outside the cash desk find their ledger rows by source and
-- number, whatever their code (the script documents are known by number).
ALTER TABLE tr_kartustock_new ADD INDEX IF NOT EXISTS ix_kartustock_dokumen (Sumber, NoTrans, NoItemTrans);
