SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Branch transfers: the sending branch writes the header and the lines, the
-- receiving branch the receipt; both initial each line. Approved, HargaAwal
-- and HargaApproved belong to the database's approval logic, StatusMutasi
-- "Terkunci" moves the stock of both branches.
CREATE TABLE IF NOT EXISTS tr_mutasicabang_m (
  NoMutasi       VARCHAR(10)  NOT NULL,
  TglKirim       DATE         NULL,
  TglEntry       DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
  TglEdit        DATETIME     NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  AdminPengirim  VARCHAR(50)  NULL,
  StatusMutasi   ENUM('Belum Terima', 'Sudah Terima', 'Terkunci') NOT NULL DEFAULT 'Belum Terima',
  CabangAsal     VARCHAR(20)  NULL,
  CabangTujuan   VARCHAR(20)  NULL,
  Keterangan     VARCHAR(500) NULL,
  AdminPenerima  VARCHAR(50)  NULL,
  TglTerima      DATE         NULL,
  NoPol          VARCHAR(15)  NULL,
  TotalBerat     DOUBLE       NOT NULL DEFAULT 0,
  TotalJual      DOUBLE       NOT NULL DEFAULT 0,
  TotalAvg       DOUBLE       NOT NULL DEFAULT 0,
  TransUIDKirim  BIGINT       NULL,
  TransUIDTerima BIGINT       NULL,
  PRIMARY KEY (NoMutasi),
  KEY ix_tr_mutasicabang_m_kirim (TglKirim),
  KEY ix_tr_mutasicabang_m_asal (CabangAsal),
  KEY ix_tr_mutasicabang_m_tujuan (CabangTujuan)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS tr_mutasicabang_d (
  NoMutasi      VARCHAR(10)  NOT NULL,
  NoItem        INT          NOT NULL,
  KodeBrg       VARCHAR(20)  NULL,
  KodeGol       VARCHAR(50)  NULL,
  NamaGol       VARCHAR(100) NULL,
  NamaBrg       VARCHAR(250) NULL,
  HargaAvg      DOUBLE       NOT NULL DEFAULT 0,
  Harga         DOUBLE       NOT NULL DEFAULT 0,
  Jml           DOUBLE       NOT NULL DEFAULT 0,
  Satuan        VARCHAR(20)  NULL,
  Konv          DOUBLE       NOT NULL DEFAULT 1,
  BeratSatuan   DOUBLE       NOT NULL DEFAULT 0,
  BeratSubTotal DOUBLE       NOT NULL DEFAULT 0,
  TotalAvg      DOUBLE       NOT NULL DEFAULT 0,
  Total         DOUBLE       NOT NULL DEFAULT 0,
  Pengirim      VARCHAR(50)  NULL,
  Penerima      VARCHAR(50)  NULL,
  ParafPengirim VARCHAR(5)   NOT NULL DEFAULT 'Tidak',
  ParafPenerima VARCHAR(5)   NOT NULL DEFAULT 'Tidak',
  Approved      VARCHAR(5)   NOT NULL DEFAULT 'Tidak',
  ChangedBy     VARCHAR(50)  NULL,
  ChangedAt     DATETIME     NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  HargaAwal     DOUBLE       NULL,
  HargaApproved DOUBLE       NULL,
  PRIMARY KEY (NoMutasi, NoItem),
  -- every branch's main window polls the lines waiting for its initials
  KEY ix_tr_mutasicabang_d_pengirim (Pengirim, Approved, ParafPengirim),
  KEY ix_tr_mutasicabang_d_penerima (Penerima, Approved, ParafPenerima),
  KEY ix_tr_mutasicabang_d_barang (KodeBrg)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
