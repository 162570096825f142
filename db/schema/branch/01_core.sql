SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Tables of the application core: company row, settings, users, rights,
-- menu catalogue, audit log, savings products.

-- The company row (idKonfigurasi 1). Its name, address, signers and
-- account-code lengths are loaded at start-up; cashier closing and the
-- year-end keep their counters here.
CREATE TABLE IF NOT EXISTS mKonfigurasi (
  idKonfigurasi           INT           NOT NULL,
  AlamatKantor            VARCHAR(90)   NULL,
  KotaTdTgn               VARCHAR(50)   NULL,
  Telepon                 VARCHAR(50)   NULL,
  NmNeraca                VARCHAR(30)   NULL,
  JbtNeraca               VARCHAR(20)   NULL,
  NmRugiLaba              VARCHAR(30)   NULL,
  JbtRugiLaba             VARCHAR(30)   NULL,
  NmJurnal                VARCHAR(30)   NULL,
  JbtJurnal               VARCHAR(30)   NULL,
  NmBukuBesar             VARCHAR(30)   NULL,
  JbtBukuBesar            VARCHAR(30)   NULL,
  PanjangKodePerk         INT           NULL,
  PanjangSubKodePerk      INT           NULL,
  PanjangTPKodePerk       INT           NULL,
  PerkiraanSHUThnLalu     VARCHAR(10)   NULL,
  PerkiraanSHUThnBerjalan VARCHAR(10)   NULL,
  PerkiraanTaksiranPajak  VARCHAR(10)   NULL,
  Cabang                  VARCHAR(2)    NULL,
  Nama_cabang             VARCHAR(30)   NULL,
  NoClose                 VARCHAR(11)   NULL,
  SaldoAwalKasir          DECIMAL(19,4) NOT NULL DEFAULT 0,
  UangMasukKasir          DECIMAL(19,4) NOT NULL DEFAULT 0,
  SaldoAwalTransKasir     DECIMAL(19,4) NOT NULL DEFAULT 0,
  tahuntrs                INT           NULL,
  D1Bank1                 VARCHAR(50)   NULL,
  D1Bank2                 VARCHAR(50)   NULL,
  D1Bank3                 VARCHAR(50)   NULL,
  D1NoRek1                VARCHAR(50)   NULL,
  D1NoRek2                VARCHAR(50)   NULL,
  D1NoRek3                VARCHAR(50)   NULL,
  D2Bank1                 VARCHAR(50)   NULL,
  D2Bank2                 VARCHAR(50)   NULL,
  D2Bank3                 VARCHAR(50)   NULL,
  D2NoRek1                VARCHAR(50)   NULL,
  D2NoRek2                VARCHAR(50)   NULL,
  D2NoRek3                VARCHAR(50)   NULL,
  D1BankTransfer          VARCHAR(50)   NULL,
  D1NoRekTransfer         VARCHAR(50)   NULL,
  D1BankGiro              VARCHAR(50)   NULL,
  D1NoRekGiro             VARCHAR(50)   NULL,
  D2BankTransfer          VARCHAR(50)   NULL,
  D2NoRekTransfer         VARCHAR(50)   NULL,
  D2BankGiro              VARCHAR(50)   NULL,
  D2NoRekGiro             VARCHAR(50)   NULL,
  PRIMARY KEY (idKonfigurasi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The branch list of the company-row editor. The editor reads it when it
-- opens (its picker is hidden), so it must exist even though nothing fills
-- it. Not the group's branch table, which is dbmutasicabang.tm_cabang.
CREATE TABLE IF NOT EXISTS tm_cabang (
  cabang_id   VARCHAR(2)  NOT NULL,
  nama_cabang VARCHAR(30) NULL,
  PRIMARY KEY (cabang_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- General settings, one value per (Groups, SubGroups); forms register rows
-- under fixed ids, the editor adds rows with generated ids. Lookups take the
-- first matching row, so the pair is indexed but not unique.
-- NilaiChar is latin1: the administrator passwords are stored there as the
-- raw bytes of AES_ENCRYPT, which a utf8mb4 column would cut at the first
-- byte that is not valid UTF-8; latin1 keeps every byte and still compares
-- with the program's utf8mb4 texts.
CREATE TABLE IF NOT EXISTS tm_setupall (
  setupall_id INT           NOT NULL AUTO_INCREMENT,
  Groups      VARCHAR(50)   NOT NULL DEFAULT '',
  SubGroups   VARCHAR(50)   NOT NULL DEFAULT '',
  NilaiNum    DECIMAL(19,4) NULL DEFAULT 0,
  NilaiTgl    DATE          NULL,
  NilaiChar   VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_general_ci NULL,
  KetNilai    VARCHAR(255)  NULL,
  Visible     CHAR(1)       NULL,
  PRIMARY KEY (setupall_id),
  KEY ix_tm_setupall_groups (Groups, SubGroups)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Users. The password is the raw output of AES_ENCRYPT (at most 32 bytes for
-- the 20 characters a user may type), hence binary.
CREATE TABLE IF NOT EXISTS tuser (
  Userid    VARCHAR(10)   NOT NULL,
  UserName  VARCHAR(25)   NULL,
  Password  VARBINARY(64) NULL,
  HakAkses  VARCHAR(2)    NULL,
  SuperUser CHAR(1)       NOT NULL DEFAULT 'N',
  Area      VARCHAR(9)    NULL,
  IpLogin   VARCHAR(15)   NULL,
  GroupArea VARCHAR(50)   NULL,
  PRIMARY KEY (Userid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Menu catalogue: one row per right name that can be granted.
CREATE TABLE IF NOT EXISTS tmenu (
  menu_id       VARCHAR(6)  NOT NULL,
  menu          VARCHAR(30) NOT NULL DEFAULT '',
  keterangan    VARCHAR(50) NULL,
  status_aktive CHAR(1)     NOT NULL DEFAULT '1',
  PRIMARY KEY (menu_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Rights of a level. The editor updates a withdrawn right instead of
-- inserting it again, so one row per level and menu entry.
CREATE TABLE IF NOT EXISTS tuserlevel (
  userlevel_id VARCHAR(2)  NOT NULL,
  menu         VARCHAR(6)  NOT NULL,
  ket_level    VARCHAR(20) NULL,
  status       CHAR(1)     NOT NULL DEFAULT '1',
  PRIMARY KEY (userlevel_id, menu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Audit log. Every writer inserts without a column list, so these six
-- columns, in this order, are all the visible columns the table may have
-- (its key, 94_userlog_key.sql, is invisible).
CREATE TABLE IF NOT EXISTS userlog (
  tgllog   DATE         NULL,
  jamlog   TIME         NULL,
  log      VARCHAR(255) NULL,
  user     VARCHAR(65)  NULL,
  userip   VARCHAR(15)  NULL,
  userhost VARCHAR(60)  NULL,
  KEY ix_userlog_tgllog (tgllog)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Savings products; start-up reads the id of the 'TAB1' product.
CREATE TABLE IF NOT EXISTS tm_produk (
  produk_id           VARCHAR(3)    NOT NULL,
  jns_produk          VARCHAR(5)    NULL,
  nama                VARCHAR(75)   NULL,
  No_akun             VARCHAR(10)   NULL,
  saldo_min           DECIMAL(19,4) NOT NULL DEFAULT 0,
  setor_min           DECIMAL(19,4) NOT NULL DEFAULT 0,
  bunga               DECIMAL(19,4) NOT NULL DEFAULT 0,
  bunga_no_akun       VARCHAR(10)   NULL,
  penutupan_no_akun   VARCHAR(10)   NULL,
  titip_bunga_no_akun VARCHAR(10)   NULL,
  pinalty_no_akun     VARCHAR(10)   NULL,
  adm                 DECIMAL(19,4) NOT NULL DEFAULT 0,
  Biaya_adm_no_akun   VARCHAR(10)   NULL,
  biaya_adm           DECIMAL(19,4) NOT NULL DEFAULT 0,
  saldo_kena_pajak    DECIMAL(19,4) NOT NULL DEFAULT 0,
  pajak               DECIMAL(19,4) NOT NULL DEFAULT 0,
  pajak_no_akun       VARCHAR(10)   NULL,
  PRIMARY KEY (produk_id),
  KEY ix_tm_produk_jns (jns_produk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
