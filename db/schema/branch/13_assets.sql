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
-- them; the recount cannot run inside a trigger of the line table).
CREATE TABLE IF NOT EXISTS tb_fifo_kotor (
  KodeBrg VARCHAR(20) NOT NULL,
  PRIMARY KEY (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
