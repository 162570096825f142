SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The branches and divisions of the group, kept by the owners of the shared
-- database; the program only reads them. A split branch has one row per
-- division, all with the branch's DatabaseName.
-- Cabang is 20 wide because the transfer documents store it in columns of 20
-- (CabangAsal, CabangTujuan): a longer name could not be recorded there.
CREATE TABLE IF NOT EXISTS tm_cabang (
  Cabang           VARCHAR(20)  NOT NULL,
  Urut             INT          NULL,
  Produksi         VARCHAR(5)   NOT NULL DEFAULT 'Tidak',
  Aktif            VARCHAR(5)   NOT NULL DEFAULT 'Ya',
  NamaPerusahaan   VARCHAR(100) NULL,
  DatabaseName     VARCHAR(64)  NULL,
  Alamat           VARCHAR(200) NULL,
  Kota             VARCHAR(100) NULL,
  Telp             VARCHAR(50)  NULL,
  PecahDivisi      VARCHAR(15)  NOT NULL DEFAULT 'Tidak',
  UrutDivisi       INT          NULL,
  NamaRekening     VARCHAR(100) NULL,
  NamaDivisi       VARCHAR(100) NULL,
  NamaDivisi2      VARCHAR(100) NULL,
  Logo             VARCHAR(50)  NULL,
  PecahGudang      VARCHAR(5)   NOT NULL DEFAULT 'Tidak',
  ReportSuratJalan VARCHAR(100) NULL,
  PRIMARY KEY (Cabang),
  -- every branch form looks its rows up by its own database name
  KEY ix_tm_cabang_database (DatabaseName, PecahDivisi, UrutDivisi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Warehouses of each branch or division; the main window lists the active
-- ones of its own branch for booking documents to a division.
CREATE TABLE IF NOT EXISTS tm_gudang (
  Cabang  VARCHAR(20)  NOT NULL,
  KodeGD  VARCHAR(10)  NOT NULL,
  NamaGD  VARCHAR(150) NULL,
  Aktif   VARCHAR(5)   NOT NULL DEFAULT 'Ya',
  PRIMARY KEY (Cabang, KodeGD)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
