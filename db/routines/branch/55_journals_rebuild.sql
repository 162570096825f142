SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The rebuild of a range's automatic journals ("Update Auto Jurnal"), one
-- set of statements per kind over all its documents instead of one routine
-- per document. The journals it leaves are those the single-document
-- writers leave: the retail day journal of the program's writer
-- (ledger::JournalWriter with the rows of ledger/RetailDayJournal.h),
-- SimpanJurnal_Pembelian and SimpanJurnal_BayarBeli: the same numbers (an
-- existing journal keeps its own, a new one is drawn in the documents'
-- order), rows, row numbers, amounts, accounts, descriptions, divisions and
-- validated state, and the same refusals.
--
-- The caller runs jrn_BangunUlangMulai(), puts the rows of its list into
-- tmp_jrn_bangun in their order (Urut), and calls jrn_BangunUlang once, in
-- its transaction; it has checked the posted journals and the posting
-- period before. Every journal write of a run is in jrn_BangunUlang, so
-- that what is kept beside the journals can be recounted at its end.

DELIMITER $$

-- The list of a run: retail days (Tanggal, Kunci the cashier, Ket the
-- journal's description, Beli / Jual / Diskon the day's sums), or purchase
-- or payment numbers (Kunci; a payment repeated once per purchase it
-- settles).
CREATE OR REPLACE PROCEDURE jrn_BangunUlangMulai()
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_jrn_bangun (
    Urut    INT           NOT NULL,
    Tanggal DATE          NULL,
    Kunci   VARCHAR(50)   NOT NULL DEFAULT '',
    Ket     VARCHAR(200)  NULL,
    Beli    DECIMAL(19,4) NOT NULL DEFAULT 0,
    Jual    DECIMAL(19,4) NOT NULL DEFAULT 0,
    Diskon  DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Urut) USING BTREE,
    KEY (Kunci) USING BTREE
  ) ENGINE=MEMORY;
  DELETE FROM tmp_jrn_bangun;
END$$

-- One run on a branch at a time: the caller's transaction holds the row of
-- tb_kunci_jurnal (schema/branch/96_journal_rebuild_lock.sql) until it ends,
-- taken before anything else of the run. Another run's transaction is
-- waited for at most pTunggu seconds, then the lock wait's error (1205)
-- reaches the caller.
CREATE OR REPLACE PROCEDURE jrn_KunciBangunUlang(pTunggu INT)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vKunci TINYINT;
  DECLARE vTunggu BIGINT DEFAULT @@SESSION.innodb_lock_wait_timeout;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET SESSION innodb_lock_wait_timeout = vTunggu;
    RESIGNAL;
  END;
  -- (a procedure may not say FOR UPDATE WAIT n)
  SET SESSION innodb_lock_wait_timeout = GREATEST(IFNULL(pTunggu, 0), 0);
  SELECT Kunci INTO vKunci FROM tb_kunci_jurnal WHERE Kunci = 0 FOR UPDATE;
  SET SESSION innodb_lock_wait_timeout = vTunggu;
END$$

-- The run of one kind: 'retail' (pKode the retail code, the five
-- "AutoJurnal" accounts as the program read them, pSekarang the time the
-- program writes into Tgl_Edit), 'beli' or 'bayarbeli' (the rest unused:
-- the documents' own routines read their settings).
CREATE OR REPLACE PROCEDURE jrn_BangunUlang(pJenis VARCHAR(10), pKode VARCHAR(5), pHpp VARCHAR(20), pKas VARCHAR(20),
                                            pDiskon VARCHAR(20), pPersediaan VARCHAR(20), pPenjualan VARCHAR(20),
                                            pSekarang DATETIME)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CASE pJenis
    WHEN 'retail' THEN CALL jrn_BangunUlangRetail(pKode, pHpp, pKas, pDiskon, pPersediaan, pPenjualan, pSekarang);
    WHEN 'beli' THEN CALL jrn_BangunUlangDokumen('beli');
    WHEN 'bayarbeli' THEN CALL jrn_BangunUlangDokumen('bayarbeli');
  END CASE;
END$$

-- Retail days: one journal per date and cashier, found by code, cashier
-- and date. A day whose rows are all 0 loses its journal; a found journal
-- keeps its number and the divisions and years of the rows it keeps (its
-- rows are updated in place, the missing ones added, the surplus removed);
-- a new one is numbered code + ddmmyy + the next number.
CREATE OR REPLACE PROCEDURE jrn_BangunUlangRetail(pKode VARCHAR(5), pHpp VARCHAR(20), pKas VARCHAR(20), pDiskon VARCHAR(20),
                                                  pPersediaan VARCHAR(20), pPenjualan VARCHAR(20), pSekarang DATETIME)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vPesan VARCHAR(250) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vPesan = NULL;

  -- The rows of each day in their order: cost (debit), cash H - D (debit),
  -- discounts (debit), stock (credit), revenue H (credit); 0 dropped, a
  -- negative amount to the other side.
  DROP TEMPORARY TABLE IF EXISTS tmp_jrn_bangun_baris;
  CREATE TEMPORARY TABLE tmp_jrn_bangun_baris (
    Urut      INT           NOT NULL,
    Row_id    INT           NOT NULL,
    Tanggal   DATE          NOT NULL,
    Kode_perk VARCHAR(20)   NOT NULL,
    Setting   VARCHAR(30)   NOT NULL,
    Debet     DECIMAL(19,4) NOT NULL,
    Kredit    DECIMAL(19,4) NOT NULL,
    No_bukti  VARCHAR(14)   NULL,
    PRIMARY KEY (Urut, Row_id) USING BTREE
  ) ENGINE=MEMORY;
  INSERT INTO tmp_jrn_bangun_baris (Urut, Row_id, Tanggal, Kode_perk, Setting, Debet, Kredit)
  SELECT x.Urut, ROW_NUMBER() OVER (PARTITION BY x.Urut ORDER BY x.Calon), x.Tanggal, x.Akun, x.Setting,
         IF((x.Nilai > 0) = (x.Debet = 1), ABS(x.Nilai), 0), IF((x.Nilai > 0) = (x.Debet = 1), 0, ABS(x.Nilai))
    FROM (SELECT b.Urut, b.Tanggal, c.Calon, c.Akun, c.Setting, c.Debet,
                 CASE c.Calon WHEN 1 THEN b.Beli WHEN 2 THEN b.Jual - b.Diskon WHEN 3 THEN b.Diskon
                              WHEN 4 THEN b.Beli ELSE b.Jual END AS Nilai
            FROM tmp_jrn_bangun b
            JOIN (SELECT 1 AS Calon, IFNULL(pHpp, '') AS Akun, 'Hpp' AS Setting, 1 AS Debet
                  UNION ALL SELECT 2, IFNULL(pKas, ''), 'Kas', 1
                  UNION ALL SELECT 3, IFNULL(pDiskon, ''), 'PendapatanDiskon', 1
                  UNION ALL SELECT 4, IFNULL(pPersediaan, ''), 'PersediaanBarang', 0
                  UNION ALL SELECT 5, IFNULL(pPenjualan, ''), 'PendapatanPenjualan', 0) c) x
   WHERE x.Nilai <> 0;

  -- Every account in the chart of its day's year, else the first day's
  -- first row without one is refused before anything is written.
  SELECT CONCAT('Akun AutoJurnal ''', l.Setting, ''' belum diisi / tidak ada di perkiraan tahun ', YEAR(l.Tanggal))
    INTO vPesan FROM tmp_jrn_bangun_baris l
   WHERE TRIM(l.Kode_perk) = ''
      OR NOT EXISTS (SELECT 1 FROM mperkiraan p WHERE p.Tahun = YEAR(l.Tanggal) AND p.Kode_perk = l.Kode_perk)
   ORDER BY l.Urut, l.Row_id LIMIT 1;
  IF vPesan IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;

  -- Each day's journal: the first of its code, cashier and date; Baris the
  -- number of its new rows.
  DROP TEMPORARY TABLE IF EXISTS tmp_jrn_bangun_dok;
  CREATE TEMPORARY TABLE tmp_jrn_bangun_dok (
    Urut     INT          NOT NULL,
    Tanggal  DATE         NOT NULL,
    Kasir    VARCHAR(50)  NOT NULL,
    Ket      VARCHAR(200) NULL,
    No_bukti VARCHAR(14)  NULL,
    Ada      INT          NOT NULL DEFAULT 0,
    Baris    INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (Urut) USING BTREE
  ) ENGINE=MEMORY;
  INSERT INTO tmp_jrn_bangun_dok (Urut, Tanggal, Kasir, Ket, No_bukti, Ada)
  SELECT b.Urut, b.Tanggal, b.Kunci, b.Ket,
         (SELECT j.No_bukti FROM tjurnal_m j FORCE INDEX (ix_tjurnal_m_dokumen)
           WHERE j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = pKode AND j.Nobukti_Rtl = b.Kunci
             AND j.Tgl_validasi = b.Tanggal
           ORDER BY j.Pst DESC, j.Tgl_validasi, j.No_bukti LIMIT 1), 0
    FROM tmp_jrn_bangun b;
  UPDATE tmp_jrn_bangun_dok t
     SET t.Ada = IF(t.No_bukti IS NULL, 0, 1),
         t.Baris = (SELECT COUNT(*) FROM tmp_jrn_bangun_baris l WHERE l.Urut = t.Urut);

  -- A day without rows keeps no journal.
  DELETE d FROM tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_d d ON d.Jns_jurnal = 'JK' AND d.No_bukti = t.No_bukti AND d.Tanggal = t.Tanggal
   WHERE t.Ada = 1 AND t.Baris = 0;
  DELETE m FROM tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_m m ON m.Jns_jurnal = 'JK' AND m.No_bukti = t.No_bukti AND m.Tgl_validasi = t.Tanggal
   WHERE t.Ada = 1 AND t.Baris = 0;

  -- New journals draw their numbers in the list's order.
  UPDATE tmp_jrn_bangun_dok SET No_bukti = gennobuktijurnal(CONCAT(pKode, DATE_FORMAT(Tanggal, '%d%m%y')))
   WHERE Ada = 0 AND Baris > 0 ORDER BY Urut;
  UPDATE tmp_jrn_bangun_baris l JOIN tmp_jrn_bangun_dok t ON t.Urut = l.Urut SET l.No_bukti = t.No_bukti;

  UPDATE tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_m m ON m.Jns_jurnal = 'JK' AND m.No_bukti = t.No_bukti AND m.Tgl_validasi = t.Tanggal
     SET m.Keterangan = t.Ket, m.Tgl_Edit = pSekarang, m.`User` = t.Kasir,
         m.Tanggal = IF(m.Status_Val = '1', t.Tanggal, m.Tanggal)
   WHERE t.Ada = 1 AND t.Baris > 0;
  INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, Jns_jurnal,
                         Tgl_validasi, Tgl_Edit, `User`)
  SELECT '0000-00-00', t.No_bukti, t.Ket, pKode, '0', t.Kasir, 0, 'JK', t.Tanggal, pSekarang, t.Kasir
    FROM tmp_jrn_bangun_dok t WHERE t.Ada = 0 AND t.Baris > 0;

  UPDATE tmp_jrn_bangun_baris l
    STRAIGHT_JOIN tjurnal_d d ON d.Jns_jurnal = 'JK' AND d.No_bukti = l.No_bukti AND d.Tanggal = l.Tanggal
                             AND d.Row_id = l.Row_id
     SET d.Kode_perk = l.Kode_perk, d.Debet = l.Debet, d.Kredit = l.Kredit;
  INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Jns_jurnal)
  SELECT YEAR(l.Tanggal), l.Tanggal, l.No_bukti, l.Row_id, l.Kode_perk, l.Debet, l.Kredit, 'JK'
    FROM tmp_jrn_bangun_baris l
   WHERE NOT EXISTS (SELECT 1 FROM tjurnal_d d WHERE d.Jns_jurnal = 'JK' AND d.Tanggal = l.Tanggal
                        AND d.No_bukti = l.No_bukti AND d.Row_id = l.Row_id);
  DELETE d FROM tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_d d ON d.Jns_jurnal = 'JK' AND d.No_bukti = t.No_bukti AND d.Tanggal = t.Tanggal
   WHERE t.Ada = 1 AND t.Baris > 0 AND d.Row_id > t.Baris;
END$$

-- Purchases ('beli', as jrn_Pembelian) or supplier payments ('bayarbeli',
-- as jrn_BayarBeli): each document of the list once, in the order of its
-- first row. A cancelled one loses its journal; the others' journals are
-- replaced by their rows (same account and side summed, in the order the
-- routine adds them), keeping a found journal's number, validated state
-- and division.
CREATE OR REPLACE PROCEDURE jrn_BangunUlangDokumen(pJenis VARCHAR(10))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vBeli INT DEFAULT IF(pJenis = 'beli', 1, 0);
  DECLARE vLabel VARCHAR(60) DEFAULT IF(pJenis = 'beli', 'Pembelian', 'Pembayaran Pembelian');
  DECLARE vKodeBayar VARCHAR(5) DEFAULT NULL;
  DECLARE vUser VARCHAR(50) DEFAULT LEFT(IFNULL(NULLIF(@UserName, ''), SUBSTRING_INDEX(USER(), '@', 1)), 50);
  DECLARE vPesan VARCHAR(250) DEFAULT NULL;
  DECLARE vJenis VARCHAR(10);
  DECLARE vKunci, vKunci2 VARCHAR(50);
  DECLARE vNama VARCHAR(50);
  DECLARE vTahun INT;
  DECLARE vAkun VARCHAR(10);
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cPerlu CURSOR FOR
    SELECT Jenis, Kunci, Kunci2, Nama, Tahun FROM tmp_jrn_bangun_perlu ORDER BY Urut, Calon;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  IF vBeli = 0 THEN
    SET vKodeBayar = jrn_KodeAwal('Trans Bayar Beli', 'YB');
  END IF;

  DROP TEMPORARY TABLE IF EXISTS tmp_jrn_bangun_dok;
  CREATE TEMPORARY TABLE tmp_jrn_bangun_dok (
    Urut     INT           NOT NULL,
    Nomor    VARCHAR(25)   NOT NULL,
    Kode     VARCHAR(5)    NULL,
    Tgl      DATE          NULL,
    Batal    INT           NOT NULL DEFAULT 0,
    Supp     VARCHAR(10)   NULL,
    Nama     VARCHAR(50)   NULL,
    Nota     VARCHAR(200)  NULL,
    N        DECIMAL(19,4) NOT NULL DEFAULT 0,
    Tunai    DECIMAL(19,4) NOT NULL DEFAULT 0,
    Uang     DECIMAL(19,4) NOT NULL DEFAULT 0,
    Lama     VARCHAR(30)   NULL,  -- the journal it has: Status_Val, Tgl_validasi (yyyymmdd), No_bukti
    Divisi   VARCHAR(90)   NULL,  -- the division of that journal's rows
    Ket      VARCHAR(200)  NULL,
    Baris    INT           NOT NULL DEFAULT 0,
    No_bukti VARCHAR(14)   NULL,
    Tetap    INT           NOT NULL DEFAULT 0,  -- keeps its journal in place
    PRIMARY KEY (Urut) USING BTREE
  ) ENGINE=MEMORY;
  IF vBeli = 1 THEN
    INSERT INTO tmp_jrn_bangun_dok (Urut, Nomor, Kode, Tgl, Batal, Supp, Nama, Nota, N, Tunai, Lama, Divisi)
    SELECT k.Urut, k.Nomor, b.TransBeli, DATE(b.TglBeli), IF(b.TglBatal IS NOT NULL AND b.TglBatal > '1900-01-01', 1, 0),
           b.KodeSupp, b.NamaSupp, b.NoSJ, IFNULL(b.Nilai, 0), IFNULL(b.BayarTunai, 0),
           (SELECT CONCAT(j.Status_Val, DATE_FORMAT(j.Tgl_validasi, '%Y%m%d'), j.No_bukti) FROM tjurnal_m j FORCE INDEX (ix_tjurnal_m_dokumen)
              WHERE j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = b.TransBeli AND j.Nobukti_Rtl = k.Nomor
              ORDER BY j.Status_Val DESC, j.Tgl_validasi, j.No_bukti LIMIT 1),
           (SELECT d.Divisi FROM tjurnal_m m FORCE INDEX (ix_tjurnal_m_dokumen)
              JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi
             WHERE m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = b.TransBeli AND m.Nobukti_Rtl = k.Nomor AND d.Divisi IS NOT NULL
             ORDER BY d.Row_id LIMIT 1)
      FROM (SELECT MIN(Urut) AS Urut, Kunci AS Nomor FROM tmp_jrn_bangun GROUP BY Kunci) k
      LEFT JOIN tr_beli_m b ON b.NoBeli = k.Nomor
                           AND b.TransBeli = (SELECT MIN(b2.TransBeli) FROM tr_beli_m b2 WHERE b2.NoBeli = k.Nomor);
  ELSE
    INSERT INTO tmp_jrn_bangun_dok (Urut, Nomor, Kode, Tgl, Batal, Supp, Nama, Lama, Divisi)
    SELECT k.Urut, k.Nomor, IF(b.NoBayarB IS NULL, NULL, vKodeBayar), DATE(b.TglBayarB),
           IF(b.TglBatal IS NOT NULL AND b.TglBatal > '1900-01-01', 1, 0), b.KodeSupp, s.NamaSupp,
           (SELECT CONCAT(j.Status_Val, DATE_FORMAT(j.Tgl_validasi, '%Y%m%d'), j.No_bukti) FROM tjurnal_m j FORCE INDEX (ix_tjurnal_m_dokumen)
              WHERE j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = vKodeBayar AND j.Nobukti_Rtl = k.Nomor
              ORDER BY j.Status_Val DESC, j.Tgl_validasi, j.No_bukti LIMIT 1),
           (SELECT d.Divisi FROM tjurnal_m m FORCE INDEX (ix_tjurnal_m_dokumen)
              JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi
             WHERE m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = vKodeBayar AND m.Nobukti_Rtl = k.Nomor AND d.Divisi IS NOT NULL
             ORDER BY d.Row_id LIMIT 1)
      FROM (SELECT MIN(Urut) AS Urut, Kunci AS Nomor FROM tmp_jrn_bangun GROUP BY Kunci) k
      LEFT JOIN tr_bayarbeli_m b ON b.NoBayarB = k.Nomor
      LEFT JOIN tm_supplier s ON s.KodeSupp = b.KodeSupp;
    -- What each payment settles, and the delivery notes of the purchases.
    DROP TEMPORARY TABLE IF EXISTS tmp_jrn_bangun_alokasi;
    CREATE TEMPORARY TABLE tmp_jrn_bangun_alokasi (
      Urut    INT           NOT NULL,
      Alokasi DECIMAL(19,4) NOT NULL,
      Nota    VARCHAR(200)  NULL,
      PRIMARY KEY (Urut) USING BTREE
    ) ENGINE=MEMORY;
    INSERT INTO tmp_jrn_bangun_alokasi (Urut, Alokasi, Nota)
    SELECT t.Urut, IFNULL(SUM(ROUND(IFNULL(s.Nilai, 0), 4)), 0),
           LEFT(GROUP_CONCAT(DISTINCT NULLIF(TRIM(b.NoSJ), '') ORDER BY s.ItemSBayarB SEPARATOR ', '), 200)
      FROM tmp_jrn_bangun_dok t
      STRAIGHT_JOIN tr_scrbayarbeli s ON s.NoBayarB = t.Nomor
      LEFT JOIN tr_beli_m b ON b.NoBeli = s.NoBeli
     GROUP BY t.Urut;
    UPDATE tmp_jrn_bangun_dok t JOIN tmp_jrn_bangun_alokasi a ON a.Urut = t.Urut
       SET t.N = a.Alokasi, t.Nota = a.Nota;
  END IF;

  -- The refusals of the single routine, the first document's first: a
  -- document gone, a posted journal, a document without a date.
  SELECT CASE
           WHEN t.Kode IS NULL THEN CONCAT('No ', vLabel, ' : ', t.Nomor, ' tidak ada ..!')
           WHEN EXISTS (SELECT 1 FROM tjurnal_m j FORCE INDEX (ix_tjurnal_m_dokumen) WHERE j.Sandi_Trans_Id = t.Kode AND j.Nobukti_Rtl = t.Nomor
                           AND j.Jns_jurnal = 'JK' AND j.Pst = 1)
             THEN CONCAT('No ', vLabel, ' : ', t.Kode, '-', t.Nomor,
                         ', di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!')
           ELSE CONCAT('No ', vLabel, ' : ', t.Kode, '-', t.Nomor, ' tidak mempunyai tanggal ..!')
         END INTO vPesan
    FROM tmp_jrn_bangun_dok t
   WHERE t.Kode IS NULL
      OR EXISTS (SELECT 1 FROM tjurnal_m j FORCE INDEX (ix_tjurnal_m_dokumen) WHERE j.Sandi_Trans_Id = t.Kode AND j.Nobukti_Rtl = t.Nomor
                    AND j.Jns_jurnal = 'JK' AND j.Pst = 1)
      OR (t.Batal = 0 AND (t.Tgl IS NULL OR t.Tgl = '0000-00-00'))
   ORDER BY t.Urut LIMIT 1;
  IF vPesan IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;

  -- The rows each document's routine adds, in its order (Calon), with what
  -- names their account (Jenis, Kunci, Kunci2): purchases Dr stock N, Cr
  -- supplier N - cash, Cr "Kas" cash; payments Dr supplier the
  -- allocations, Cr each means line, Dr "Pembulatan" what the means exceed
  -- them by. An amount of 0 adds no row; a negative one goes to the other
  -- side.
  DROP TEMPORARY TABLE IF EXISTS tmp_jrn_bangun_calon;
  CREATE TEMPORARY TABLE tmp_jrn_bangun_calon (
    Urut   INT           NOT NULL,
    Calon  BIGINT        NOT NULL,
    Tahun  INT           NOT NULL,
    Jenis  VARCHAR(10)   NOT NULL,
    Kunci  VARCHAR(50)   NOT NULL DEFAULT '',
    Kunci2 VARCHAR(50)   NOT NULL DEFAULT '',
    Nama   VARCHAR(50)   NULL,
    Sisi   CHAR(1)       NOT NULL,
    Nilai  DECIMAL(19,4) NOT NULL,
    Akun   VARCHAR(10)   NULL,
    PRIMARY KEY (Urut, Calon) USING BTREE
  ) ENGINE=MEMORY;
  IF vBeli = 1 THEN
    INSERT INTO tmp_jrn_bangun_calon (Urut, Calon, Tahun, Jenis, Kunci, Nama, Sisi, Nilai)
    SELECT t.Urut, c.Calon, YEAR(t.Tgl), c.Jenis, IF(c.Calon = 2, IFNULL(t.Supp, ''), c.Kunci), t.Nama, c.Sisi,
           CASE c.Calon WHEN 1 THEN t.N WHEN 2 THEN t.N - t.Tunai ELSE t.Tunai END
      FROM tmp_jrn_bangun_dok t
      JOIN (SELECT 1 AS Calon, 'akun' AS Jenis, 'PersediaanBarang' AS Kunci, 'D' AS Sisi
            UNION ALL SELECT 2, 'partner', '', 'K'
            UNION ALL SELECT 3, 'akun', 'Kas', 'K') c
     WHERE t.Batal = 0 AND CASE c.Calon WHEN 1 THEN t.N WHEN 2 THEN t.N - t.Tunai ELSE t.Tunai END <> 0;
  ELSE
    INSERT INTO tmp_jrn_bangun_calon (Urut, Calon, Tahun, Jenis, Kunci, Nama, Sisi, Nilai)
    SELECT t.Urut, 0, YEAR(t.Tgl), 'partner', IFNULL(t.Supp, ''), t.Nama, 'D', t.N
      FROM tmp_jrn_bangun_dok t WHERE t.Batal = 0 AND t.N <> 0;
    INSERT INTO tmp_jrn_bangun_calon (Urut, Calon, Tahun, Jenis, Kunci, Kunci2, Sisi, Nilai)
    SELECT t.Urut, 1 + (CAST(d.ItemDBayarB AS SIGNED) + 2147483648), YEAR(t.Tgl), 'bayar', IFNULL(d.KodeByr, ''),
           IFNULL(d.Bank, ''), 'K', ROUND(IFNULL(d.Nilai, 0), 4)
      FROM tmp_jrn_bangun_dok t JOIN tr_bayarbeli_d d ON d.NoBayarB = t.Nomor
     WHERE t.Batal = 0 AND ROUND(IFNULL(d.Nilai, 0), 4) <> 0;
    UPDATE tmp_jrn_bangun_dok t
       SET t.Uang = IFNULL((SELECT SUM(c.Nilai) FROM tmp_jrn_bangun_calon c WHERE c.Urut = t.Urut AND c.Jenis = 'bayar'), 0)
     WHERE t.Batal = 0;
    INSERT INTO tmp_jrn_bangun_calon (Urut, Calon, Tahun, Jenis, Kunci, Sisi, Nilai)
    SELECT t.Urut, 8000000000, YEAR(t.Tgl), 'atau', 'Pembulatan', 'D', t.Uang - t.N
      FROM tmp_jrn_bangun_dok t WHERE t.Batal = 0 AND t.Uang - t.N <> 0;
  END IF;
  UPDATE tmp_jrn_bangun_calon SET Sisi = IF(Sisi = 'D', 'K', 'D'), Nilai = -Nilai WHERE Nilai < 0;

  -- Each account once, by the routines' own look-ups, in the order the
  -- documents first need it: a supplier's account made by the run gets the
  -- number a run of the single routines gives it.
  DROP TEMPORARY TABLE IF EXISTS tmp_jrn_bangun_perlu;
  CREATE TEMPORARY TABLE tmp_jrn_bangun_perlu (
    Urut   INT         NOT NULL,
    Calon  BIGINT      NOT NULL,
    Tahun  INT         NOT NULL,
    Jenis  VARCHAR(10) NOT NULL,
    Kunci  VARCHAR(50) NOT NULL,
    Kunci2 VARCHAR(50) NOT NULL,
    Nama   VARCHAR(50) NULL,
    Akun   VARCHAR(10) NULL,
    PRIMARY KEY (Jenis, Kunci, Kunci2, Tahun) USING BTREE
  ) ENGINE=MEMORY;
  INSERT IGNORE INTO tmp_jrn_bangun_perlu (Urut, Calon, Tahun, Jenis, Kunci, Kunci2, Nama)
  SELECT Urut, Calon, Tahun, Jenis, Kunci, Kunci2, Nama FROM tmp_jrn_bangun_calon ORDER BY Urut, Calon;
  SET vSelesai = 0;
  OPEN cPerlu;
  baca: LOOP
    FETCH cPerlu INTO vJenis, vKunci, vKunci2, vNama, vTahun;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    SET vAkun = CASE vJenis
                  WHEN 'akun' THEN jrn_Akun(vKunci, vTahun)
                  WHEN 'atau' THEN jrn_AkunAtau(vKunci, 'PendapatanLain', vTahun)
                  WHEN 'partner' THEN jrn_AkunPartner('MasterSupplier', vKunci, vNama, vTahun)
                  ELSE jrn_AkunBayar(vKunci, vKunci2, vTahun)
                END;
    UPDATE tmp_jrn_bangun_perlu SET Akun = vAkun
     WHERE Jenis = vJenis AND Kunci = vKunci AND Kunci2 = vKunci2 AND Tahun = vTahun;
  END LOOP;
  CLOSE cPerlu;
  SET vSelesai = 0;
  UPDATE tmp_jrn_bangun_calon c
    JOIN tmp_jrn_bangun_perlu p ON p.Jenis = c.Jenis AND p.Kunci = c.Kunci AND p.Kunci2 = c.Kunci2 AND p.Tahun = c.Tahun
     SET c.Akun = p.Akun;

  -- The journal rows: one per account and side, numbered in the order of
  -- its first amount.
  DROP TEMPORARY TABLE IF EXISTS tmp_jrn_bangun_baris;
  CREATE TEMPORARY TABLE tmp_jrn_bangun_baris (
    Urut      INT           NOT NULL,
    Row_id    INT           NOT NULL,
    Kode_perk VARCHAR(10)   NOT NULL,
    Debet     DECIMAL(19,4) NOT NULL,
    Kredit    DECIMAL(19,4) NOT NULL,
    PRIMARY KEY (Urut, Row_id) USING BTREE
  ) ENGINE=MEMORY;
  INSERT INTO tmp_jrn_bangun_baris (Urut, Row_id, Kode_perk, Debet, Kredit)
  SELECT g.Urut, ROW_NUMBER() OVER (PARTITION BY g.Urut ORDER BY g.Calon), g.Akun,
         IF(g.Sisi = 'D', g.Nilai, 0), IF(g.Sisi = 'K', g.Nilai, 0)
    FROM (SELECT Urut, MIN(Calon) AS Calon, MIN(Akun) AS Akun, Sisi, SUM(Nilai) AS Nilai
            FROM tmp_jrn_bangun_calon GROUP BY Urut, Akun, Sisi) g;

  -- An amount the journal's columns cannot hold, or rows that do not
  -- balance, stop the run.
  UPDATE tmp_jrn_bangun_dok t
    JOIN (SELECT Urut, COUNT(*) AS Baris, SUM(Debet) AS Debet, SUM(Kredit) AS Kredit,
                 MAX(GREATEST(Debet, Kredit)) AS Terbesar
            FROM tmp_jrn_bangun_baris GROUP BY Urut) s ON s.Urut = t.Urut
     SET t.Baris = s.Baris,
         t.Ket = CASE
                   -- stk_DiLuarBatas, written out: a call per row costs more than the rest
                   WHEN ABS(s.Debet) >= 999999999999999.9999 OR ABS(s.Kredit) >= 999999999999999.9999
                        OR s.Terbesar >= 999999999999999.9999
                     THEN LEFT(CONCAT('Nilai Jurnal ', vLabel, ' ', t.Nomor,
                                      ' Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!'), 200)
                   WHEN ABS(s.Debet - s.Kredit) >= 0.005
                     THEN CONCAT('Jurnal ', IFNULL(SUBSTRING(t.Lama, 10), CONCAT(t.Kode, '-', t.Nomor)), ' tidak balance')
                 END;
  SET vPesan = NULL;
  SELECT Ket INTO vPesan FROM tmp_jrn_bangun_dok WHERE Ket IS NOT NULL ORDER BY Urut LIMIT 1;
  IF vPesan IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  UPDATE tmp_jrn_bangun_dok
     SET Ket = IF(vBeli = 1, CONCAT('Pembelian Barang No: ', Kode, '-', Nomor, ', No Nota: ', IFNULL(Nota, '')),
                  CONCAT('Pembayaran Pembelian No: ', Kode, '-', Nomor, ', No. Nota: ', IFNULL(Nota, '')))
   WHERE Baris > 0;

  -- A document with rows whose journal lies on its own date keeps that
  -- journal, rewritten in place (its number, header and rows become what a
  -- new write gives them); every other journal of the documents goes, and
  -- the rest get new ones. The temporary lists drive every join: the
  -- journals are reached by their keys, whatever the statistics of tables
  -- that just grew say.
  UPDATE tmp_jrn_bangun_dok
     SET No_bukti = SUBSTRING(Lama, 10), Tetap = IF(SUBSTRING(Lama, 2, 8) = DATE_FORMAT(Tgl, '%Y%m%d'), 1, 0)
   WHERE Lama IS NOT NULL AND Baris > 0;
  DELETE d FROM tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_m m ON m.Sandi_Trans_Id = t.Kode AND m.Nobukti_Rtl = t.Nomor
    STRAIGHT_JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi
   WHERE m.Jns_jurnal = 'JK' AND t.Lama IS NOT NULL
     AND NOT (t.Tetap = 1 AND m.No_bukti = t.No_bukti AND m.Tgl_validasi = t.Tgl);
  DELETE m FROM tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_m m ON m.Sandi_Trans_Id = t.Kode AND m.Nobukti_Rtl = t.Nomor
   WHERE m.Jns_jurnal = 'JK' AND t.Lama IS NOT NULL
     AND NOT (t.Tetap = 1 AND m.No_bukti = t.No_bukti AND m.Tgl_validasi = t.Tgl);

  UPDATE tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_m m ON m.Jns_jurnal = 'JK' AND m.No_bukti = t.No_bukti AND m.Tgl_validasi = t.Tgl
     SET m.Tanggal = IF(LEFT(t.Lama, 1) = '1', t.Tgl, '0000-00-00'), m.Keterangan = LEFT(t.Ket, 90),
         m.Sandi_Trans_Id = t.Kode, m.Status_Val = IF(LEFT(t.Lama, 1) = '1', '1', '0'), m.Nobukti_Rtl = t.Nomor,
         m.Pst = 0, m.Tgl_Edit = NOW(), m.`User` = vUser, m.Penerima = NULL, m.JenisBukti = NULL
   WHERE t.Tetap = 1;
  UPDATE tmp_jrn_bangun_baris l
    STRAIGHT_JOIN tmp_jrn_bangun_dok t ON t.Urut = l.Urut
    STRAIGHT_JOIN tjurnal_d d ON d.Jns_jurnal = 'JK' AND d.No_bukti = t.No_bukti AND d.Tanggal = t.Tgl
                             AND d.Row_id = l.Row_id
     SET d.Tahun = YEAR(t.Tgl), d.Kode_perk = l.Kode_perk, d.Debet = l.Debet, d.Kredit = l.Kredit, d.Divisi = t.Divisi
   WHERE t.Tetap = 1;
  DELETE d FROM tmp_jrn_bangun_dok t
    STRAIGHT_JOIN tjurnal_d d ON d.Jns_jurnal = 'JK' AND d.No_bukti = t.No_bukti AND d.Tanggal = t.Tgl
   WHERE t.Tetap = 1 AND d.Row_id > t.Baris;

  UPDATE tmp_jrn_bangun_dok SET No_bukti = gennobuktijurnal(CONCAT(Kode, DATE_FORMAT(Tgl, '%d%m%y')))
   WHERE Lama IS NULL AND Baris > 0 ORDER BY Urut;
  INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, Jns_jurnal,
                         Tgl_validasi, Tgl_Edit, `User`)
  SELECT IF(LEFT(Lama, 1) = '1', Tgl, '0000-00-00'), No_bukti, LEFT(Ket, 90), Kode, IF(LEFT(Lama, 1) = '1', '1', '0'),
         Nomor, 0, 'JK', Tgl, NOW(), vUser
    FROM tmp_jrn_bangun_dok WHERE Baris > 0 AND Tetap = 0;
  INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)
  SELECT YEAR(t.Tgl), t.Tgl, t.No_bukti, l.Row_id, l.Kode_perk, l.Debet, l.Kredit, t.Divisi, 'JK'
    FROM tmp_jrn_bangun_baris l JOIN tmp_jrn_bangun_dok t ON t.Urut = l.Urut
   WHERE t.Tetap = 0
      OR NOT EXISTS (SELECT 1 FROM tjurnal_d d WHERE d.Jns_jurnal = 'JK' AND d.No_bukti = t.No_bukti
                        AND d.Tanggal = t.Tgl AND d.Row_id = l.Row_id);
END$$

DELIMITER ;
