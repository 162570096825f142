SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- General ledger: chart of accounts, journal store, posting periods.

-- One copy of the chart per book year. The year-end copy reads and writes
-- the columns by position, so their order must not change.
-- Tahun is INT here and in tjurnal_d: the foreign key below needs the same
-- type on both sides.
CREATE TABLE IF NOT EXISTS mperkiraan (
  Tahun         INT         NOT NULL,
  Kode_perk     VARCHAR(10) NOT NULL,
  Nama_perk     VARCHAR(50) NULL,
  Saldo_awal    DOUBLE      NULL DEFAULT 0,
  Sub_perk      VARCHAR(5)  NULL,
  Neraca        SMALLINT    NULL,
  DK            CHAR(1)     NULL,
  Saldo         DOUBLE      NULL DEFAULT 0,
  KetSub        VARCHAR(40) NULL,
  Sub           CHAR(1)     NULL DEFAULT '',
  Master_kode   VARCHAR(10) NULL DEFAULT '',
  Saldo_BlnLalu DOUBLE      NULL DEFAULT 0,
  Updater       INT         NULL,
  PRIMARY KEY (Tahun, Kode_perk),
  -- account names are looked up by code in any year
  KEY ix_mperkiraan_kode (Kode_perk),
  -- partner sub-accounts are found by the customer or supplier code
  KEY ix_mperkiraan_master (Master_kode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Journal headers. A journal is (Jns_jurnal, No_bukti, Tgl_validasi);
-- Tanggal stays '0000-00-00' until the journal is validated, which is what
-- keeps it out of every statement. Defaults let a writer leave out what its
-- kind does not use (manual journals write no Status_Val).
CREATE TABLE IF NOT EXISTS tjurnal_m (
  Tanggal        DATE         NOT NULL DEFAULT '0000-00-00',
  No_bukti       VARCHAR(14)  NOT NULL DEFAULT '',
  Keterangan     VARCHAR(90)  NULL,
  Sandi_Trans_Id CHAR(2)      NULL DEFAULT '',
  Status_Val     CHAR(1)      NOT NULL DEFAULT '0',
  Nobukti_Rtl    VARCHAR(11)  NULL DEFAULT '',
  Pst            SMALLINT     NOT NULL DEFAULT 0,
  Jns_jurnal     VARCHAR(10)  NOT NULL DEFAULT '',
  Tgl_validasi   DATE         NOT NULL DEFAULT '0000-00-00',
  Tgl_Edit       DATETIME     NULL,
  User           VARCHAR(50)  NULL,
  Penerima       VARCHAR(100) NULL,
  JenisBukti     VARCHAR(10)  NULL DEFAULT NULL,
  PRIMARY KEY (Jns_jurnal, No_bukti, Tgl_validasi),
  -- numbering checks a drawn number against every kind and date
  KEY ix_tjurnal_m_nobukti (No_bukti),
  -- a document finds its automatic journal by code and number
  KEY ix_tjurnal_m_dokumen (Sandi_Trans_Id, Nobukti_Rtl),
  KEY ix_tjurnal_m_tanggal (Tanggal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Journal lines. Tanggal is the header's Tgl_validasi. Tahun and Kode_perk
-- are NOT NULL so that the foreign key checks every line: a NULL would let
-- a line through unchecked.
CREATE TABLE IF NOT EXISTS tjurnal_d (
  Tahun      INT           NOT NULL,
  Tanggal    DATE          NOT NULL DEFAULT '0000-00-00',
  No_bukti   VARCHAR(14)   NOT NULL DEFAULT '',
  Row_id     INT           NOT NULL DEFAULT 0,
  Kode_perk  VARCHAR(10)   NOT NULL,
  Debet      DECIMAL(19,4) NOT NULL DEFAULT 0,
  Kredit     DECIMAL(19,4) NOT NULL DEFAULT 0,
  Divisi     VARCHAR(90)   NULL,
  Jns_jurnal VARCHAR(10)   NOT NULL DEFAULT '',
  PRIMARY KEY (Jns_jurnal, No_bukti, Tanggal, Row_id),
  KEY ix_tjurnal_d_perk (Tahun, Kode_perk),
  -- ledgers and statements sum an account over a date range from the
  -- index alone
  KEY ix_tjurnal_d_perk_tanggal (Kode_perk, Tanggal, Debet, Kredit),
  CONSTRAINT tjurnal_d_ibfk_2 FOREIGN KEY (Tahun, Kode_perk)
    REFERENCES mperkiraan (Tahun, Kode_perk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
-- A database of before the amounts were in the account's index gets them.
ALTER TABLE tjurnal_d DROP KEY IF EXISTS ix_tjurnal_d_kode_tanggal,
  ADD KEY IF NOT EXISTS ix_tjurnal_d_perk_tanggal (Kode_perk, Tanggal, Debet, Kredit);
-- The balance routines read a period's lines by date with everything they
-- sum, in the order of the headers' date index (date, kind, number), so each
-- line's header is checked in step instead of looked up at random, and the
-- lines of other years are never read.
ALTER TABLE tjurnal_d ADD KEY IF NOT EXISTS ix_tjurnal_d_tanggal (Tanggal, Jns_jurnal, No_bukti, Kode_perk, Debet, Kredit, Divisi);

-- Posting dates: CekTglPosting refuses documents dated in a closed period.
CREATE TABLE IF NOT EXISTS tm_posting (
  NoPosting          INT          NOT NULL AUTO_INCREMENT,
  TglPosting         DATE         NULL,
  Keterangan         VARCHAR(200) NULL,
  Aktif              VARCHAR(5)   NOT NULL DEFAULT 'Ya',
  TglBuat            DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
  TglPostingKeuangan DATE         NULL,
  PRIMARY KEY (NoPosting),
  KEY ix_tm_posting_tgl (TglPosting)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
