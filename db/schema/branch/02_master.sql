SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Master data of a branch: items, item groups, warehouses, salesmen, item
-- clusters, kit recipes, customers and suppliers. Tables only.
-- Amounts and margins are fixed-point with four decimals, as the program
-- holds money; factors, quantities and discounts that the forms write as
-- floats stay floats.

-- The item record. Prices are per base unit except HargaSet1..3, which are
-- per larger unit; Konv1..3 give the base units in one larger unit.
CREATE TABLE IF NOT EXISTS tm_barang (
  KodeBrg         VARCHAR(20)   NOT NULL,
  NamaBrg         VARCHAR(100)  NULL,
  KodeGol         VARCHAR(10)   NULL,
  KodeSupp        VARCHAR(10)   NULL,
  DivisiBrg       VARCHAR(50)   NULL,
  JenisBrg        VARCHAR(10)   NULL,
  Kondisi         VARCHAR(20)   NULL,
  GudangBrg       VARCHAR(50)   NULL,
  Berat           DECIMAL(19,4) NULL DEFAULT 0,
  Satuan          VARCHAR(10)   NULL,
  Satuan1         VARCHAR(10)   NULL,
  Satuan2         VARCHAR(10)   NULL,
  Satuan3         VARCHAR(10)   NULL,
  Konv1           DOUBLE        NULL DEFAULT 0,
  Konv2           DOUBLE        NULL DEFAULT 0,
  Konv3           DOUBLE        NULL DEFAULT 0,
  KodeBrg1        VARCHAR(20)   NULL,
  KodeBrg2        VARCHAR(20)   NULL,
  KodeBrg3        VARCHAR(20)   NULL,
  HargaSet1       DECIMAL(19,4) NULL DEFAULT 0,
  HargaSet2       DECIMAL(19,4) NULL DEFAULT 0,
  HargaSet3       DECIMAL(19,4) NULL DEFAULT 0,
  QtySet1         DOUBLE        NULL DEFAULT 0,
  QtySet2         DOUBLE        NULL DEFAULT 0,
  QtySet3         DOUBLE        NULL DEFAULT 0,
  HargaRetail     DECIMAL(19,4) NULL DEFAULT 0,
  PersenRetail    DECIMAL(19,4) NULL DEFAULT 0,
  DiscRetail      DOUBLE        NULL DEFAULT 0,
  HargaGrosir     DECIMAL(19,4) NULL DEFAULT 0,
  PersenGrosir    DECIMAL(19,4) NULL DEFAULT 0,
  HargaGrosir1    DECIMAL(19,4) NULL DEFAULT 0,
  HargaGrosir2    DECIMAL(19,4) NULL DEFAULT 0,
  HargaGrosir3    DECIMAL(19,4) NULL DEFAULT 0,
  HargaGrosir4    DECIMAL(19,4) NULL DEFAULT 0,
  HargaGrosir5    DECIMAL(19,4) NULL DEFAULT 0,
  PersenGrosir1   DECIMAL(19,4) NULL DEFAULT 0,
  PersenGrosir2   DECIMAL(19,4) NULL DEFAULT 0,
  PersenGrosir3   DECIMAL(19,4) NULL DEFAULT 0,
  PersenGrosir4   DECIMAL(19,4) NULL DEFAULT 0,
  PersenGrosir5   DECIMAL(19,4) NULL DEFAULT 0,
  HargaMinim      DECIMAL(19,4) NULL DEFAULT 0,
  HargaMinim1     DECIMAL(19,4) NULL DEFAULT 0,
  HargaMinim2     DECIMAL(19,4) NULL DEFAULT 0,
  HargaMinim3     DECIMAL(19,4) NULL DEFAULT 0,
  HargaMinim4     DECIMAL(19,4) NULL DEFAULT 0,
  HargaMinim5     DECIMAL(19,4) NULL DEFAULT 0,
  PersenMinim     DECIMAL(19,4) NULL DEFAULT 0,
  PersenMinim1    DECIMAL(19,4) NULL DEFAULT 0,
  PersenMinim2    DECIMAL(19,4) NULL DEFAULT 0,
  PersenMinim3    DECIMAL(19,4) NULL DEFAULT 0,
  PersenMinim4    DECIMAL(19,4) NULL DEFAULT 0,
  PersenMinim5    DECIMAL(19,4) NULL DEFAULT 0,
  HargaLockMinim  DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg        DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg1       DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg2       DECIMAL(19,4) NULL DEFAULT 0,
  HargaAvg3       DECIMAL(19,4) NULL DEFAULT 0,
  HargaAVGProd    DECIMAL(19,4) NULL DEFAULT 0,
  StockMin        INT           NULL DEFAULT 0,
  StockMax        INT           NULL DEFAULT 0,
  StockPOBeli     DOUBLE        NULL DEFAULT 0,
  RestockLokal    INT           NULL DEFAULT 0,
  RestockImport   INT           NULL DEFAULT 0,
  DefaultGdBeli   VARCHAR(5)    NULL,
  DefaultGdJual   VARCHAR(5)    NULL,
  EditNamaBrg     VARCHAR(1)    NULL,
  EditHargaJual   VARCHAR(1)    NULL,
  EditHargaRetail VARCHAR(1)    NULL,
  Aktif           VARCHAR(1)    NULL DEFAULT 'Y',
  Keterangan      VARCHAR(100)  NULL,
  TglRelease      DATETIME      NULL,
  FieldBrg1       VARCHAR(50)   NULL,
  FieldBrg2       VARCHAR(50)   NULL,
  FieldBrg3       VARCHAR(50)   NULL,
  FieldBrg4       VARCHAR(50)   NULL,
  FieldBrg5       VARCHAR(50)   NULL,
  AccExp          VARCHAR(20)   NULL,
  AccInv          VARCHAR(20)   NULL,
  AccSales        VARCHAR(20)   NULL,
  AccRetSales     VARCHAR(20)   NULL,
  AccRetPurc      VARCHAR(20)   NULL,
  AccCOGS         VARCHAR(20)   NULL,
  JmlBatas1       DOUBLE        NULL DEFAULT 0,
  JmlBatas2       DOUBLE        NULL DEFAULT 0,
  JmlBatas3       DOUBLE        NULL DEFAULT 0,
  DiscBatas1      DOUBLE        NULL DEFAULT 0,
  DiscBatas2      DOUBLE        NULL DEFAULT 0,
  DiscBatas3      DOUBLE        NULL DEFAULT 0,
  PotBatas1       DOUBLE        NULL DEFAULT 0,
  PotBatas2       DOUBLE        NULL DEFAULT 0,
  PotBatas3       DOUBLE        NULL DEFAULT 0,
  PRIMARY KEY (KodeBrg),
  -- The pick list reads one page at a time in the order of a clicked
  -- column, starting after the last row read: with an index on that column
  -- the server stops after the page instead of sorting every item. The name
  -- index also carries what the list's conditions read, so that a search in
  -- name order that matches late or never walks the index alone instead of
  -- fetching every item. The document forms look larger-unit barcodes up.
  KEY ix_tm_barang_nama (NamaBrg, KodeBrg, Aktif, DivisiBrg, DefaultGdJual),
  KEY ix_tm_barang_gol (KodeGol),
  KEY ix_tm_barang_satuan (Satuan),
  KEY ix_tm_barang_berat (Berat),
  KEY ix_tm_barang_jenis (JenisBrg),
  KEY ix_tm_barang_pobeli (StockPOBeli),
  KEY ix_tm_barang_gdjual (DefaultGdJual),
  KEY ix_tm_barang_grosir (HargaGrosir),
  KEY ix_tm_barang_retail (HargaRetail),
  KEY ix_tm_barang_avg (HargaAvg),
  KEY ix_tm_barang_avgprod (HargaAVGProd),
  KEY ix_tm_barang_brg1 (KodeBrg1),
  KEY ix_tm_barang_brg2 (KodeBrg2),
  KEY ix_tm_barang_brg3 (KodeBrg3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
-- The minimum-stock check after login and its list read only the items with
-- a minimum, from this index alone: the warehouse their stock row is found by
-- (tm_stockbrg's key), and the name and group the list shows.
ALTER TABLE tm_barang ADD KEY IF NOT EXISTS ix_tm_barang_stockmin (StockMin, DefaultGdJual, NamaBrg, KodeGol);
-- The item list's stock orders walk the stock rows in stock order and look
-- each one's item up by its code for what the list's conditions read (the
-- sales warehouse, active, division) and the open orders the sum adds: from
-- this narrow index instead of the whole rows, a page's few thousand lookups
-- touch under a tenth of the pages, which a server that has only just started
-- would otherwise read from disk one by one.
ALTER TABLE tm_barang ADD KEY IF NOT EXISTS ix_tm_barang_kode (KodeBrg, DefaultGdJual, Aktif, DivisiBrg, StockPOBeli);

CREATE TABLE IF NOT EXISTS tm_golongan (
  KodeGol     VARCHAR(10)  NOT NULL,
  NamaGol     VARCHAR(50)  NULL,
  Keterangan  VARCHAR(100) NULL,
  Aktif       VARCHAR(1)   NULL DEFAULT 'Y',
  PRIMARY KEY (KodeGol)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The branch's own warehouses (the shared database keeps a separate list per
-- branch for transfers). Items and stock rows refer to them with codes of at
-- most 5 characters.
CREATE TABLE IF NOT EXISTS tm_gudang (
  KodeGd      VARCHAR(10)  NOT NULL,
  NamaGd      VARCHAR(50)  NULL,
  Keterangan  VARCHAR(100) NULL,
  Aktif       VARCHAR(1)   NULL DEFAULT 'Y',
  PRIMARY KEY (KodeGd)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Area is NULL rather than empty for a salesman entered without one; readers
-- compare with IFNULL.
CREATE TABLE IF NOT EXISTS tm_sales (
  KodeSales   VARCHAR(10)  NOT NULL,
  NamaSales   VARCHAR(50)  NULL,
  Keterangan  VARCHAR(100) NULL,
  Area        VARCHAR(9)   NULL,
  Aktif       VARCHAR(1)   NULL DEFAULT 'Y',
  PRIMARY KEY (KodeSales),
  KEY ix_tm_sales_area (Area)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Clusters cut across item groups; an item belongs to at most one, hence the
-- item code alone keys the detail.
CREATE TABLE IF NOT EXISTS tm_kelompok_m (
  ID_KELOMPOK    INT          NOT NULL AUTO_INCREMENT,
  NAMA_KELOMPOK  VARCHAR(150) NULL,
  AKTIF          VARCHAR(5)   NULL DEFAULT 'Ya',
  PRIMARY KEY (ID_KELOMPOK)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tm_kelompok_d (
  KodeBrg      VARCHAR(20) NOT NULL,
  ID_Kelompok  INT         NULL,
  PRIMARY KEY (KodeBrg),
  KEY ix_tm_kelompok_d_id (ID_Kelompok)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Kit recipes: Nilai is the sum of Jml * (Harga - Disc) over the lines, Disc
-- being an amount per unit.
CREATE TABLE IF NOT EXISTS tm_rakitan_m (
  KodeRakitan  VARCHAR(20)   NOT NULL,
  TglRakitan   DATE          NULL,
  NamaRakitan  VARCHAR(50)   NULL,
  Keterangan   VARCHAR(100)  NULL,
  Aktif        VARCHAR(1)    NULL DEFAULT 'Y',
  Nilai        DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (KodeRakitan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tm_rakitan_d (
  KodeRakitan  VARCHAR(20)   NOT NULL,
  ItemRakitan  INT           NOT NULL,
  KodeBrg      VARCHAR(20)   NULL,
  NamaBrg      VARCHAR(50)   NULL,
  KodeGd       VARCHAR(5)    NULL,
  Jml          DOUBLE        NULL DEFAULT 0,
  Satuan       VARCHAR(10)   NULL,
  Harga        DECIMAL(19,4) NULL DEFAULT 0,
  Disc         DOUBLE        NULL DEFAULT 0,
  PRIMARY KEY (KodeRakitan, ItemRakitan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Customers. Several captions differ from the column names: Fax holds the
-- store owner's name, email the owner's identity-card number and webpage the
-- owner's address. Piutang* are receivable caches kept by the sales side.
CREATE TABLE IF NOT EXISTS tm_customer (
  KodeCust            VARCHAR(10)   NOT NULL,
  CustomerRetur       VARCHAR(5)    NULL,
  NamaCust            VARCHAR(50)   NULL,
  MJatuhTempo         INT           NULL DEFAULT 45,
  Editnama            VARCHAR(1)    NULL,
  Alamat              VARCHAR(200)  NULL,
  Kota                VARCHAR(100)  NULL,
  Kecamatan           VARCHAR(100)  NULL,
  Telp                VARCHAR(30)   NULL,
  Fax                 VARCHAR(100)  NULL,
  email               VARCHAR(50)   NULL,
  webpage             VARCHAR(200)  NULL,
  CustType            VARCHAR(10)   NULL,
  CreditLimit         DECIMAL(19,4) NULL DEFAULT 0,
  Defvalas            VARCHAR(10)   NULL,
  SyaratByr           VARCHAR(50)   NULL,
  Piutang             DECIMAL(19,4) NULL DEFAULT 0,
  PiutAw              DECIMAL(19,4) NULL DEFAULT 0,
  TglPiutAwal         DATE          NULL,
  AccPiut             VARCHAR(20)   NULL,
  AccPiutBG           VARCHAR(20)   NULL,
  AccPiutDB           VARCHAR(20)   NULL,
  AccPiutCR           VARCHAR(20)   NULL,
  AccPiutTitip        VARCHAR(20)   NULL,
  DefD1               DOUBLE        NULL DEFAULT 0,
  DefD2               DOUBLE        NULL DEFAULT 0,
  DefD3               DOUBLE        NULL DEFAULT 0,
  DefD4               DOUBLE        NULL DEFAULT 0,
  DefTamb             DECIMAL(19,4) NULL DEFAULT 0,
  DefKetTamb          VARCHAR(100)  NULL,
  Keterangan          VARCHAR(100)  NULL,
  Aktif               VARCHAR(1)    NULL DEFAULT 'Y',
  JmlArmada           VARCHAR(100)  NULL,
  LevelToko           VARCHAR(100)  NULL,
  SistemPembayaran    VARCHAR(100)  NULL,
  StatusKepemilikan   VARCHAR(100)  NULL,
  NamaSales           VARCHAR(100)  NULL,
  KodeSales           VARCHAR(50)   NULL,
  Hari                VARCHAR(20)   NULL,
  CreditLimitNon      DECIMAL(19,4) NULL DEFAULT 0,
  KodeSalesNon        VARCHAR(100)  NULL,
  NamaSalesNon        VARCHAR(100)  NULL,
  PiutangGalvalum     DECIMAL(19,4) NULL DEFAULT 0,
  PiutangNon          DECIMAL(19,4) NULL DEFAULT 0,
  NPWP                VARCHAR(30)   NULL,
  NPWPNama            VARCHAR(100)  NULL,
  NPWPAlamat          VARCHAR(200)  NULL,
  CustomerMutasi      VARCHAR(5)    NULL DEFAULT 'Tidak',
  isPPN               VARCHAR(5)    NULL DEFAULT 'Tidak',
  TglLhrCust          DATE          NULL,
  Area                VARCHAR(30)   NULL,
  PiutangDivisi1      DECIMAL(19,4) NULL DEFAULT 0,
  PiutangDivisi2      DECIMAL(19,4) NULL DEFAULT 0,
  CreditLimitDivisi1  DECIMAL(19,4) NULL DEFAULT 0,
  CreditLimitDivisi2  DECIMAL(19,4) NULL DEFAULT 0,
  SalesDivisi1        VARCHAR(100)  NULL,
  SalesDivisi2        VARCHAR(100)  NULL,
  NamaSalesDivisi1    VARCHAR(100)  NULL,
  NamaSalesDivisi2    VARCHAR(100)  NULL,
  Hari1               VARCHAR(15)   NULL,
  Hari2               VARCHAR(15)   NULL,
  DebugLog            VARCHAR(200)  NULL,
  TS                  DATETIME      NULL,
  BankVA              VARCHAR(50)   NULL,
  NoVA                VARCHAR(30)   NULL,
  BankVA1             VARCHAR(50)   NULL,
  NoVA1               VARCHAR(30)   NULL,
  BankVA2             VARCHAR(30)   NULL,
  NoVA2               VARCHAR(30)   NULL,
  PlafonMR            VARCHAR(5)    NULL,
  TerminMR            VARCHAR(5)    NULL,
  PRIMARY KEY (KodeCust),
  KEY ix_tm_customer_nama (NamaCust),
  KEY ix_tm_customer_sales (KodeSales)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Suppliers. Hutang is the payables balance kept by the database routines of
-- the purchase and payment documents.
CREATE TABLE IF NOT EXISTS tm_supplier (
  KodeSupp        VARCHAR(10)   NOT NULL,
  NamaSupp        VARCHAR(50)   NULL,
  Editnama        VARCHAR(1)    NULL,
  Alamat          VARCHAR(50)   NULL,
  Kota            VARCHAR(30)   NULL,
  Telp            VARCHAR(30)   NULL,
  Fax             VARCHAR(30)   NULL,
  email           VARCHAR(50)   NULL,
  webpage         VARCHAR(50)   NULL,
  SuppType        VARCHAR(10)   NULL,
  Keterangan      VARCHAR(100)  NULL,
  Aktif           VARCHAR(1)    NULL DEFAULT 'Y',
  SupplierMutasi  VARCHAR(5)    NULL DEFAULT 'Tidak',
  isPPN           VARCHAR(5)    NULL DEFAULT 'Tidak',
  Hutang          DECIMAL(19,4) NULL DEFAULT 0,
  CreditLimit     DECIMAL(19,4) NULL DEFAULT 0,
  Defvalas        VARCHAR(10)   NULL,
  SyaratByr       VARCHAR(50)   NULL,
  HTAwal          DECIMAL(19,4) NULL DEFAULT 0,
  TglHtAwal       DATE          NULL,
  AccHt           VARCHAR(20)   NULL,
  AccHtBG         VARCHAR(20)   NULL,
  AccHtDB         VARCHAR(20)   NULL,
  AccHtCR         VARCHAR(20)   NULL,
  AccHtTitip      VARCHAR(20)   NULL,
  DefD1           DOUBLE        NULL DEFAULT 0,
  DefD2           DOUBLE        NULL DEFAULT 0,
  DefD3           DOUBLE        NULL DEFAULT 0,
  DefD4           DOUBLE        NULL DEFAULT 0,
  DefTamb         DECIMAL(19,4) NULL DEFAULT 0,
  DefKetTamb      VARCHAR(100)  NULL,
  FieldSupp1      VARCHAR(50)   NULL,
  FieldSupp2      VARCHAR(50)   NULL,
  FieldSupp3      VARCHAR(50)   NULL,
  FieldSupp4      VARCHAR(50)   NULL,
  FieldSupp5      VARCHAR(50)   NULL,
  PRIMARY KEY (KodeSupp),
  KEY ix_tm_supplier_nama (NamaSupp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
