SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Office inventory: receipts ("Masuk") and issues ("Keluar") of office
-- equipment, documents, vehicles and spare parts, in one header and one
-- line table told apart by Tipe / TipeTransaksi. Its stock is its own (the
-- lines' PerubahanStock), not the goods' ledger. The database keeps Debet,
-- Kredit, PerubahanStock and SisaFifo of the lines, the header's Total and
-- TglEntry, and the status history (triggers/branch/13_assets.sql,
-- routines/branch/33_office_inventory.sql).

CREATE TABLE IF NOT EXISTS tr_inventaris_m (
  NoTransaksi  VARCHAR(12)  NOT NULL,
  Tipe         VARCHAR(6)   NOT NULL,
  TglTransaksi DATE         NULL,
  Divisi       VARCHAR(50)  NULL,
  TipeBarang   VARCHAR(10)  NULL,
  Keterangan   VARCHAR(250) NULL,
  Total        DOUBLE       NULL DEFAULT 0,
  TglEntry     DATETIME     NULL,
  PRIMARY KEY (NoTransaksi, Tipe),
  KEY ix_tr_inventaris_m_tgl (TglTransaksi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_inventaris_d (
  TipeTransaksi      VARCHAR(6)   NOT NULL,
  NoTransaksi        VARCHAR(12)  NOT NULL,
  NoItem             INT          NOT NULL,
  KodeBrg            VARCHAR(20)  NULL,
  NamaBrg            VARCHAR(200) NULL,
  Kelompok           VARCHAR(100) NULL,
  Satuan             VARCHAR(20)  NULL,
  StdUmur            INT          NULL,
  TipeBarang         VARCHAR(250) NULL,
  KodeKendaraan      VARCHAR(50)  NULL,
  InputNamaKendaraan VARCHAR(50)  NULL,
  InputNoPol         VARCHAR(30)  NULL,
  KodeInventaris     VARCHAR(50)  NULL,
  NomorSurat         VARCHAR(100) NULL,
  NomorSuratLama     VARCHAR(100) NULL,
  TglNomorSuratLama  DATE         NULL,
  UmurGanti          INT          NULL,
  PenanggungJawab    VARCHAR(50)  NULL,
  PemegangInventaris VARCHAR(50)  NULL,
  Mengetahui         VARCHAR(50)  NULL,
  Lokasi             VARCHAR(100) NULL,
  Posisi             VARCHAR(250) NULL,
  Jml                DOUBLE       NULL DEFAULT 0,
  Harga              DOUBLE       NULL DEFAULT 0,
  Total              DOUBLE       NULL DEFAULT 0,
  Keterangan         VARCHAR(250) NULL,
  Debet              DOUBLE       NULL DEFAULT 0,
  Kredit             DOUBLE       NULL DEFAULT 0,
  PerubahanStock     DOUBLE       NULL DEFAULT 0,
  SisaFifo           DOUBLE       NULL DEFAULT 0,
  PRIMARY KEY (TipeTransaksi, NoTransaksi, NoItem),
  KEY ix_tr_inventaris_d_no (NoTransaksi),
  KEY ix_tr_inventaris_d_brg (KodeBrg, NoTransaksi, NoItem)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
-- the FIFO recount reads one kind of line of an item in number order
ALTER TABLE tr_inventaris_d ADD INDEX IF NOT EXISTS ix_tr_inventaris_d_brg_tipe (KodeBrg, TipeTransaksi, NoTransaksi, NoItem);

-- One row per change of where a received piece is or who holds it.
CREATE TABLE IF NOT EXISTS tr_statusinventaris (
  id                 BIGINT       NOT NULL AUTO_INCREMENT,
  Tanggal            DATETIME     NULL,
  TglTransaksi       DATE         NULL,
  KodeBrg            VARCHAR(20)  NULL,
  KodeKendaraan      VARCHAR(50)  NULL,
  KodeInventaris     VARCHAR(50)  NULL,
  NomorSurat         VARCHAR(100) NULL,
  TipeBarang         VARCHAR(250) NULL,
  PenanggungJawab    VARCHAR(50)  NULL,
  PemegangInventaris VARCHAR(50)  NULL,
  Mengetahui         VARCHAR(50)  NULL,
  Lokasi             VARCHAR(100) NULL,
  Posisi             VARCHAR(250) NULL,
  PRIMARY KEY (id),
  KEY ix_tr_statusinventaris_brg (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Items whose FIFO remainders wait for a recount (the line triggers flag
-- them; the recount cannot run inside a trigger of the line table). Dari is
-- the place in the issue order (FifoPosisi) from which the issues are taken
-- again; '' is from the first issue on.
CREATE TABLE IF NOT EXISTS tb_fifo_kotor (
  KodeBrg VARCHAR(20) NOT NULL,
  PRIMARY KEY (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
ALTER TABLE tb_fifo_kotor ADD COLUMN IF NOT EXISTS Dari VARCHAR(30) NOT NULL DEFAULT '';

-- What each issue line took from each receipt line in the last recount
-- (NoMasuk '' for the part no receipt held), so that a save recounts only
-- the issues from the first one it can change.
CREATE TABLE IF NOT EXISTS tb_fifo_ambil (
  KodeBrg    VARCHAR(20) NOT NULL,
  PosKeluar  VARCHAR(30) NOT NULL,
  NoKeluar   VARCHAR(12) NOT NULL,
  ItemKeluar INT         NOT NULL,
  NoMasuk    VARCHAR(12) NOT NULL,
  ItemMasuk  INT         NOT NULL,
  Jml        DOUBLE      NOT NULL,
  PRIMARY KEY (KodeBrg, PosKeluar, NoMasuk, ItemMasuk),
  KEY ix_tb_fifo_ambil_masuk (KodeBrg, NoMasuk, ItemMasuk),
  KEY ix_tb_fifo_ambil_keluar (NoKeluar, ItemKeluar)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Items of office inventory and the inventory's vehicles, kept by their
-- master forms; the receipt lines copy name, group and unit from the item.
CREATE TABLE IF NOT EXISTS tm_inventaris (
  KodeBrg     VARCHAR(15)  NOT NULL,
  NamaBrg     VARCHAR(200) NULL,
  Kelompok    VARCHAR(40)  NULL,
  Satuan      VARCHAR(20)  NULL,
  StandarUmur INT          NULL,
  PRIMARY KEY (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tm_kendaraan (
  KodeKendaraan  VARCHAR(50)  NOT NULL,
  NamaKendaraan  VARCHAR(200) NULL,
  JenisKendaraan VARCHAR(100) NULL,
  Model          VARCHAR(100) NULL,
  Merk           VARCHAR(100) NULL,
  Tahun          INT          NULL,
  TglPengambilan DATE         NULL,
  TglLunas       DATE         NULL,
  NoRangka       VARCHAR(50)  NULL,
  NoMesin        VARCHAR(50)  NULL,
  NoPol          VARCHAR(15)  NULL,
  TglPajak       DATE         NULL,
  TglSTNK        DATE         NULL,
  TglKIR         DATE         NULL,
  PRIMARY KEY (KodeKendaraan),
  CONSTRAINT ck_tm_kendaraan_tahun CHECK (Tahun IS NULL OR Tahun BETWEEN 1950 AND 2100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The registers of general assets and of vehicles (the vehicle pick list
-- reads the latter; its codes agree with tm_kendaraan's).
CREATE TABLE IF NOT EXISTS tm_aset_umum (
  KodeAset              VARCHAR(20)  NOT NULL,
  JenisAset             VARCHAR(14)  NULL,
  NamaAset              VARCHAR(150) NULL,
  AtasNama              VARCHAR(100) NULL,
  KeteranganAset        VARCHAR(250) NULL,
  NoDokumen             VARCHAR(100) NULL,
  StatusSertifikat      VARCHAR(15)  NULL,
  Harga                 DOUBLE       NULL,
  StatusPembelian       VARCHAR(6)   NULL,
  TglBeli               DATE         NULL,
  TglLunas              DATE         NULL,
  NoBeli                VARCHAR(20)  NULL,
  KodeSupp              VARCHAR(20)  NULL,
  Posted                VARCHAR(5)   NULL,
  StatusAset            VARCHAR(16)  NULL,
  Lokasi                VARCHAR(100) NULL,
  StatusPemberi         VARCHAR(11)  NULL,
  StatusPenerima        VARCHAR(11)  NULL,
  StatusPenanggungJawab VARCHAR(11)  NULL,
  NIPPemberi            VARCHAR(20)  NULL,
  NIPPenerima           VARCHAR(20)  NULL,
  NIPPenanggungJawab    VARCHAR(20)  NULL,
  NamaPemberi           VARCHAR(20)  NULL,
  NamaPenerima          VARCHAR(20)  NULL,
  NamaPenanggungJawab   VARCHAR(20)  NULL,
  PRIMARY KEY (KodeAset)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tm_aset_kendaraan (
  KodeKendaraan         VARCHAR(20)  NOT NULL,
  NamaKendaraan         VARCHAR(150) NULL,
  JenisKendaraan        VARCHAR(10)  NULL,
  Merk                  VARCHAR(100) NULL,
  Tahun                 INT          NULL,
  NoPol                 VARCHAR(15)  NULL,
  NoMesin               VARCHAR(50)  NULL,
  NoRangka              VARCHAR(50)  NULL,
  Harga                 DOUBLE       NULL,
  NoBPKB                VARCHAR(50)  NULL,
  AtasNama              VARCHAR(50)  NULL,
  StatusBPKB            VARCHAR(15)  NULL,
  StatusPembelian       VARCHAR(6)   NULL,
  TglBeli               DATE         NULL,
  TglCicilan            DATE         NULL,
  TglKIR                DATE         NULL,
  TglLunas              DATE         NULL,
  TglSTNK               DATE         NULL,
  TglSuratPajak         DATE         NULL,
  TglMulaiPerawatan     DATE         NULL,
  TglSelesaiPerawatan   DATE         NULL,
  Keterangan            VARCHAR(255) NULL,
  NoBeli                VARCHAR(20)  NULL,
  KodeSupp              VARCHAR(20)  NULL,
  Posted                VARCHAR(5)   NULL,
  StatusAset            VARCHAR(16)  NULL,
  Lokasi                VARCHAR(100) NULL,
  StatusPemberi         VARCHAR(11)  NULL,
  StatusPenerima        VARCHAR(11)  NULL,
  StatusPenanggungJawab VARCHAR(11)  NULL,
  NIPPemberi            VARCHAR(20)  NULL,
  NIPPenerima           VARCHAR(20)  NULL,
  NIPPenanggungJawab    VARCHAR(20)  NULL,
  NamaPemberi           VARCHAR(20)  NULL,
  NamaPenerima          VARCHAR(20)  NULL,
  NamaPenanggungJawab   VARCHAR(20)  NULL,
  PRIMARY KEY (KodeKendaraan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The register of documents (vehicle ownership books, certificates); a
-- document row whose KodeAset is a vehicle's code gives that vehicle its
-- shown BPKB state. StatusAset holds the document's state.
CREATE TABLE IF NOT EXISTS tm_aset_dokumen (
  KodeDokumen           VARCHAR(20)  NOT NULL,
  KelompokDokumen       VARCHAR(50)  NULL,
  TipeDokumen           VARCHAR(100) NULL,
  NoDokumen             VARCHAR(100) NULL,
  Asli                  VARCHAR(4)   NULL,
  NamaDokumen           VARCHAR(100) NULL,
  AtasNama              VARCHAR(100) NULL,
  PemilikDokumen        VARCHAR(100) NULL,
  Perihal               VARCHAR(200) NULL,
  KodeAset              VARCHAR(20)  NULL,
  NamaAset              VARCHAR(150) NULL,
  Keterangan            VARCHAR(512) NULL,
  Posted                VARCHAR(5)   NULL,
  StatusAset            VARCHAR(16)  NULL,
  Lokasi                VARCHAR(100) NULL,
  StatusPemberi         VARCHAR(11)  NULL,
  StatusPenerima        VARCHAR(11)  NULL,
  StatusPenanggungJawab VARCHAR(11)  NULL,
  NIPPemberi            VARCHAR(20)  NULL,
  NIPPenerima           VARCHAR(20)  NULL,
  NIPPenanggungJawab    VARCHAR(20)  NULL,
  NamaPemberi           VARCHAR(20)  NULL,
  NamaPenerima          VARCHAR(20)  NULL,
  NamaPenanggungJawab   VARCHAR(20)  NULL,
  PRIMARY KEY (KodeDokumen),
  KEY ix_tm_aset_dokumen_aset (KodeAset)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The change history of the three registers, written outside the program;
-- NoPerubahan rises with each change, so an asset's latest change is its
-- row with the highest NoPerubahan.
CREATE TABLE IF NOT EXISTS tr_perubahan_aset (
  NoPerubahan           VARCHAR(10)  NOT NULL,
  PerubahanKe           INT          NULL,
  Tanggal               DATE         NULL,
  JenisAset             VARCHAR(10)  NULL,
  KodeAset              VARCHAR(20)  NULL,
  NamaAset              VARCHAR(150) NULL,
  JenisPerubahan        VARCHAR(50)  NULL,
  StatusPemberi         VARCHAR(11)  NULL,
  NIPPemberi            VARCHAR(20)  NULL,
  NamaPemberi           VARCHAR(20)  NULL,
  StatusPenerima        VARCHAR(11)  NULL,
  NIPPenerima           VARCHAR(20)  NULL,
  NamaPenerima          VARCHAR(20)  NULL,
  StatusPenanggungJawab VARCHAR(11)  NULL,
  NIPPenanggungJawab    VARCHAR(20)  NULL,
  NamaPenanggungJawab   VARCHAR(20)  NULL,
  Lokasi                VARCHAR(100) NULL,
  StatusAset            VARCHAR(16)  NULL,
  StatusPembelian       VARCHAR(6)   NULL,
  StatusSertifikat      VARCHAR(15)  NULL,
  StatusBPKB            VARCHAR(15)  NULL,
  TglLunas              DATE         NULL,
  TglMulaiPerawatan     DATE         NULL,
  TglSelesaiPerawatan   DATE         NULL,
  KodeCetak             VARCHAR(20)  NULL,
  WaktuEntry            DATETIME     NULL,
  PRIMARY KEY (NoPerubahan),
  KEY ix_tr_perubahan_aset_aset (KodeAset, NoPerubahan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
