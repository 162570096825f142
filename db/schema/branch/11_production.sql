SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Production: recipes, production results (the finished item in, its materials out)
-- and raw-material issues. Tables only; the stock triggers move the stock.
-- Numbers are given by the program (MAX + 1 inside the save); the keys
-- refuse a second document under the same number.

-- Production recipes: one batch of the finished item KodeProduk takes the
-- material lines of tm_produk_d (keyed by the recipe code KodeMaster) and
-- yields Jml units of it. Nilai is the value of one batch when saved.
CREATE TABLE IF NOT EXISTS tm_produk_m (
  KodeMaster    VARCHAR(15)   NOT NULL,
  KodeProduk    VARCHAR(20)   NULL,
  KodeGol       VARCHAR(10)   NULL,
  TglBuat       DATE          NULL,
  NamaProduk    VARCHAR(50)   NULL,
  Keterangan    VARCHAR(60)   NULL,
  JenisProduksi VARCHAR(5)    NULL,
  Aktif         VARCHAR(2)    NULL,
  Jml           DECIMAL(19,4) NULL DEFAULT 0,
  Nilai         DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (KodeMaster),
  KEY ix_tm_produk_m_tgl (TglBuat)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The recipe's material lines; KodeProduk holds the recipe code. Harga is
-- the cost of one unit of the line's unit.
CREATE TABLE IF NOT EXISTS tm_produk_d (
  KodeProduk VARCHAR(15)   NOT NULL,
  ItemBrg    INT           NOT NULL,
  KodeBrg    VARCHAR(20)   NULL,
  NamaBrg    VARCHAR(40)   NULL,
  KodeGd     VARCHAR(10)   NULL,
  Harga      DECIMAL(19,4) NULL DEFAULT 0,
  Disc       DECIMAL(19,4) NULL DEFAULT 0,
  Jml        DECIMAL(19,4) NULL DEFAULT 0,
  Satuan     VARCHAR(15)   NULL,
  PRIMARY KEY (KodeProduk, ItemBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_hasilproduksi_m (
  TransProd         VARCHAR(5)    NOT NULL,
  NoProduksi        VARCHAR(25)   NOT NULL,
  TglProduksi       DATE          NULL,
  KodeMaster        VARCHAR(15)   NULL,
  KodeProduk        VARCHAR(15)   NULL,
  NamaProduk        VARCHAR(40)   NULL,
  Nilai             DECIMAL(19,4) NULL DEFAULT 0,
  JmlProsesProduksi DECIMAL(19,4) NULL DEFAULT 0,
  JmlProduksi       DECIMAL(19,4) NULL DEFAULT 0,
  hslProduksi       DECIMAL(19,4) NULL DEFAULT 0,
  nilaiselisih      DECIMAL(19,4) NULL DEFAULT 0,
  tukang            VARCHAR(50)   NULL,
  kodegol           VARCHAR(10)   NULL,
  JenisProduksi     VARCHAR(5)    NULL,
  Keterangan        VARCHAR(100)  NULL,
  satuan            VARCHAR(10)   NULL,
  KodeGD            VARCHAR(10)   NULL,
  BeratBrg          DECIMAL(19,4) NULL DEFAULT 0,
  TotalBerat        DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (TransProd, NoProduksi),
  KEY ix_tr_hasilproduksi_m_tgl (TglProduksi),
  KEY ix_tr_hasilproduksi_m_produk (KodeProduk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_hasilproduksi_d (
  TransProd  VARCHAR(5)    NOT NULL,
  NoProduksi VARCHAR(20)   NOT NULL,
  KodeProduk VARCHAR(15)   NULL,
  ItemBrg    INT           NOT NULL,
  KodeBrg    VARCHAR(20)   NULL,
  NamaBrg    VARCHAR(50)   NULL,
  Satuan     VARCHAR(10)   NULL,
  KodeGd     VARCHAR(10)   NULL,
  Harga      DECIMAL(19,4) NULL DEFAULT 0,
  Konv       DECIMAL(19,4) NULL DEFAULT 1,
  Disc       DECIMAL(19,4) NULL DEFAULT 0,
  DiscPersen DECIMAL(19,4) NULL DEFAULT 0,
  Total      DECIMAL(19,4) NULL DEFAULT 0,
  JmlSebelum DECIMAL(19,4) NULL DEFAULT 0,
  Jml        DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (TransProd, NoProduksi, ItemBrg),
  KEY ix_tr_hasilproduksi_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_bbKeluar_m (
  Transbb   VARCHAR(2)    NOT NULL,
  Nobb      VARCHAR(11)   NOT NULL,
  Tglbb     DATE          NULL,
  Nilai     DECIMAL(19,4) NULL DEFAULT 0,
  KodeBeban VARCHAR(10)   NULL,
  Divisi    VARCHAR(25)   NULL,
  PRIMARY KEY (Transbb, Nobb),
  KEY ix_tr_bbkeluar_m_tgl (Tglbb)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- HargaAvg is the cost of one unit of the line's unit.
CREATE TABLE IF NOT EXISTS tr_bbKeluar_d (
  Transbb    VARCHAR(2)    NOT NULL,
  Nobb       VARCHAR(11)   NOT NULL,
  Itembb     INT           NOT NULL,
  KodeBrg    VARCHAR(20)   NULL,
  KodeGd     VARCHAR(5)    NULL,
  NamaBrg    VARCHAR(50)   NULL,
  Jml        DOUBLE        NULL DEFAULT 0,
  Satuan     VARCHAR(10)   NULL,
  Konv       DOUBLE        NULL DEFAULT 1,
  HargaAvg   DECIMAL(19,4) NULL,
  Harga      DECIMAL(19,4) NULL DEFAULT 0,
  Disc       DECIMAL(19,4) NULL DEFAULT 0,
  DiscPersen DOUBLE        NULL DEFAULT 0,
  Total      DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (Transbb, Nobb, Itembb),
  KEY ix_tr_bbkeluar_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
