SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- Sales orders. The invoice lines drawn from an order line name it by
-- (NOPO, ItemPO); the delivered quantity SdhTerima (in the line's unit) and
-- the change counter Updater are kept by the database. An order that is not
-- cancelled stores 1899-12-30 as its TglBatal.
CREATE TABLE IF NOT EXISTS tr_pojual_m (
  NoPO           VARCHAR(11)  NOT NULL,
  TglPO          DATE         NULL,
  TglBatal       DATE         NULL,
  KodeCust       VARCHAR(10)  NULL,
  KodeSales      VARCHAR(10)  NULL,
  DivisiJual     VARCHAR(50)  NULL,
  Divisi         VARCHAR(12)  NULL,
  KetLimitPlafon VARCHAR(100) NULL,
  Valas          VARCHAR(10)  NULL,
  ExRate         DOUBLE       NULL DEFAULT 1,
  Keterangan     VARCHAR(100) NULL,
  DiscRp         DOUBLE       NULL DEFAULT 0,
  Tambahan       DOUBLE       NULL DEFAULT 0,
  KetTambahan    VARCHAR(50)  NULL,
  PPN            DOUBLE       NULL DEFAULT 0,
  PPNRps         DOUBLE       NULL DEFAULT 0,
  Nilai          DOUBLE       NULL DEFAULT 0,
  SyaratByr      INT          NULL DEFAULT 0,
  KetSyaratByr   VARCHAR(50)  NULL,
  Updater        INT          NULL DEFAULT 0,
  PRIMARY KEY (NoPO),
  KEY ix_tr_pojual_m_cust (KodeCust),
  KEY ix_tr_pojual_m_tgl (TglPO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The open quantity of an item on orders sums its lines, hence the index on
-- KodeBrg.
CREATE TABLE IF NOT EXISTS tr_pojual_d (
  NoPO        VARCHAR(11)  NOT NULL,
  ItemPO      INT          NOT NULL,
  KodeBrg     VARCHAR(20)  NULL,
  Keterangan  VARCHAR(100) NULL,
  Harga       DOUBLE       NULL DEFAULT 0,
  Disc        DOUBLE       NULL DEFAULT 0,
  Jml         DOUBLE       NULL DEFAULT 0,
  Satuan      VARCHAR(10)  NULL,
  Konv        DOUBLE       NULL DEFAULT 1,
  BeratSatuan DOUBLE       NULL DEFAULT 0,
  BeratPO     DOUBLE       NULL DEFAULT 0,
  SdhTerima   DOUBLE       NULL DEFAULT 0,
  TglFinish   DATE         NULL,
  PRIMARY KEY (NoPO, ItemPO),
  KEY ix_tr_pojual_d_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Tax-invoice numbers already given to an invoice are passed over by
-- GenNoFaktur.
ALTER TABLE tr_jual_m ADD KEY IF NOT EXISTS ix_tr_jual_m_fpajak (NoFPajak);

-- The receivable recount reads a customer's invoices from this index alone.
ALTER TABLE tr_jual_m
  ADD KEY IF NOT EXISTS ix_tr_jual_m_piutang (KodeCust, TglJual, Nilai, BayarTunai, BayarCard, BayarVoucher, ExRate,
                                              Divisi, DivisiJual);
-- Returns and payments are classified by the part and division of the
-- invoice they name, read from this index alone.
ALTER TABLE tr_jual_m ADD KEY IF NOT EXISTS ix_tr_jual_m_kelas (NoJual, TransJual, Divisi, DivisiJual);
