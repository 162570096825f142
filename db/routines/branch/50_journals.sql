SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The automatic journals ("JK") the database writes for its documents: one
-- set of helpers that every SimpanJurnal_* / DeleteJurnal_* routine uses.
--
-- A document's journal is the "JK" header with the document's transaction
-- code in Sandi_Trans_Id and its number in Nobukti_Rtl, whatever its date
-- (the same rule as the program's own writer, ledger::JournalWriter). A posted
-- journal (Pst 1) is never touched: the routine raises the posted refusal
-- and the caller rolls back. A rewrite keeps the journal's number and its
-- validated state and moves it to the document's date.
--
-- Writing: jrn_Mulai empties the session's row table, jrn_Baris adds a row
-- (0 dropped, a negative amount to the other side, same account and side
-- summed, order of first appearance kept), jrn_Selesai checks the balance
-- and replaces the document's journal by the rows (none left: no journal).
--
-- Accounts come from the settings group "AutoJurnal" (jrn_Akun); an empty
-- setting or a code missing from the chart of the document's year stops
-- with "Akun AutoJurnal '<sub>' belum diisi / tidak ada di perkiraan tahun
-- <Y>" rather than the store's foreign-key error. "AutoJurnal"/"Aktif" 'N'
-- turns every database journal off (jrn_Aktif).
--
-- The user written into tjurnal_m.User is the session's @UserName, which
-- the program sets after login and after every reconnect; without it, the
-- database account's name.

DELIMITER $$

-- The NilaiChar of the first settings row of a group and subgroup, trimmed;
-- NULL when there is none.
CREATE OR REPLACE FUNCTION jrn_Setting(pGroup VARCHAR(50), pSub VARCHAR(50)) RETURNS VARCHAR(255)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vNilai VARCHAR(255) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vNilai = NULL;
  SELECT TRIM(CONVERT(NilaiChar USING utf8mb4)) INTO vNilai FROM tm_setupall
   WHERE Groups = pGroup AND SubGroups = pSub ORDER BY setupall_id LIMIT 1;
  RETURN vNilai;
END$$

-- 1 unless "AutoJurnal"/"Aktif" says 'N'.
CREATE OR REPLACE FUNCTION jrn_Aktif() RETURNS INT
NOT DETERMINISTIC READS SQL DATA
BEGIN
  RETURN IF(UPPER(IFNULL(jrn_Setting('AutoJurnal', 'Aktif'), 'Y')) = 'N', 0, 1);
END$$

-- 1 when the code is an account of the chart of that year.
CREATE OR REPLACE FUNCTION jrn_AdaAkun(pKode VARCHAR(20), pTahun INT) RETURNS INT
NOT DETERMINISTIC READS SQL DATA
BEGIN
  RETURN IF(IFNULL(pKode, '') <> '' AND EXISTS (SELECT 1 FROM mperkiraan WHERE Tahun = pTahun AND Kode_perk = pKode), 1, 0);
END$$

-- Raises the account refusal for a setting.
CREATE OR REPLACE PROCEDURE jrn_TolakAkun(pSub VARCHAR(100), pTahun INT)
NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE vPesan VARCHAR(250) DEFAULT LEFT(CONCAT('Akun AutoJurnal ''', IFNULL(pSub, ''),
    ''' belum diisi / tidak ada di perkiraan tahun ', IFNULL(pTahun, '')), 250);
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
END$$

-- The account of an "AutoJurnal" setting, checked against the chart of the
-- year.
CREATE OR REPLACE FUNCTION jrn_Akun(pSub VARCHAR(50), pTahun INT) RETURNS VARCHAR(10)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vKode VARCHAR(255) DEFAULT jrn_Setting('AutoJurnal', pSub);
  IF jrn_AdaAkun(vKode, pTahun) = 0 THEN
    CALL jrn_TolakAkun(pSub, pTahun);
  END IF;
  RETURN vKode;
END$$

-- An account setting that an installation may leave out: absent or empty,
-- the fallback setting is used.
CREATE OR REPLACE FUNCTION jrn_AkunAtau(pSub VARCHAR(50), pCadangan VARCHAR(50), pTahun INT) RETURNS VARCHAR(10)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  IF IFNULL(jrn_Setting('AutoJurnal', pSub), '') = '' THEN
    RETURN jrn_Akun(pCadangan, pTahun);
  END IF;
  RETURN jrn_Akun(pSub, pTahun);
END$$

-- The inventory account of a warehouse: group "AkunGudang", subgroup the
-- warehouse code; else "PersediaanBarang".
CREATE OR REPLACE FUNCTION jrn_AkunGudang(pKodeGd VARCHAR(20), pTahun INT) RETURNS VARCHAR(10)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vKode VARCHAR(255) DEFAULT jrn_Setting('AkunGudang', IFNULL(pKodeGd, ''));
  IF IFNULL(vKode, '') = '' THEN
    RETURN jrn_Akun('PersediaanBarang', pTahun);
  END IF;
  IF jrn_AdaAkun(vKode, pTahun) = 0 THEN
    CALL jrn_TolakAkun(CONCAT('AkunGudang ', pKodeGd), pTahun);
  END IF;
  RETURN vKode;
END$$

-- The account of a payment means: group "AkunKodeBayar" by the payment
-- code; else the line's bank when it is an account of the year; else "Kas".
CREATE OR REPLACE FUNCTION jrn_AkunBayar(pKodeByr VARCHAR(20), pBank VARCHAR(20), pTahun INT) RETURNS VARCHAR(10)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vKode VARCHAR(255) DEFAULT jrn_Setting('AkunKodeBayar', IFNULL(pKodeByr, ''));
  IF IFNULL(vKode, '') <> '' THEN
    IF jrn_AdaAkun(vKode, pTahun) = 0 THEN
      CALL jrn_TolakAkun(CONCAT('AkunKodeBayar ', pKodeByr), pTahun);
    END IF;
    RETURN vKode;
  END IF;
  IF jrn_AdaAkun(TRIM(pBank), pTahun) = 1 THEN
    RETURN TRIM(pBank);
  END IF;
  RETURN jrn_Akun('Kas', pTahun);
END$$

-- The account of a means of payment whose Bank column is the cash or bank
-- account the user chose from the chart (the toll payment's means): that
-- account when it is one of the year; else as jrn_AkunBayar.
CREATE OR REPLACE FUNCTION jrn_AkunBayarBank(pKodeByr VARCHAR(20), pBank VARCHAR(20), pTahun INT) RETURNS VARCHAR(10)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  IF IFNULL(TRIM(pBank), '') <> '' AND jrn_AdaAkun(TRIM(pBank), pTahun) = 1 THEN
    RETURN TRIM(pBank);
  END IF;
  RETURN jrn_AkunBayar(pKodeByr, pBank, pTahun);
END$$

-- The sub-account of a customer or supplier under the master account of a
-- setting ("MasterCustomer" / "MasterSupplier"): the chart row with the
-- partner's code in Master_kode under the master's prefix, of the year,
-- else of any year (copied into the year), else a new one numbered after
-- the highest number under the prefix over all years, as long as the
-- company row's sub-account length (the prefix and the number's digits; a
-- length not longer than the prefix leaves three digits). No partner code:
-- the master account itself.
CREATE OR REPLACE FUNCTION jrn_AkunPartner(pMaster VARCHAR(50), pKode VARCHAR(20), pNama VARCHAR(100),
                                           pTahun INT) RETURNS VARCHAR(10)
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vMaster VARCHAR(10) DEFAULT jrn_Akun(pMaster, pTahun);
  DECLARE vPanjang INT DEFAULT NULL;
  DECLARE vSub INT DEFAULT NULL;
  DECLARE vPrefix VARCHAR(10);
  DECLARE vKode VARCHAR(10) DEFAULT NULL;
  DECLARE vTerbesar BIGINT DEFAULT 0;
  DECLARE vNama VARCHAR(50);
  DECLARE vKosong INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKosong = 1;

  IF IFNULL(TRIM(pKode), '') = '' THEN
    RETURN vMaster;
  END IF;
  SELECT PanjangKodePerk, PanjangSubKodePerk INTO vPanjang, vSub FROM mKonfigurasi ORDER BY idKonfigurasi LIMIT 1;
  SET vPanjang = IF(IFNULL(vPanjang, 0) <= 0, CHAR_LENGTH(vMaster), vPanjang);
  SET vSub = IF(IFNULL(vSub, 0) <= 0, 3, vSub);
  SET vPrefix = LEFT(vMaster, vPanjang);

  SELECT Kode_perk INTO vKode FROM mperkiraan
   WHERE Master_kode = pKode AND Kode_perk LIKE CONCAT(vPrefix, '%') AND Kode_perk <> vMaster
   ORDER BY Tahun = pTahun DESC, Tahun DESC, Kode_perk LIMIT 1;
  IF vKode IS NOT NULL THEN
    IF jrn_AdaAkun(vKode, pTahun) = 0 THEN
      INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode)
      SELECT pTahun, Kode_perk, Nama_perk, 0, Sub_perk, Neraca, DK, 0, Sub, Master_kode
        FROM mperkiraan WHERE Kode_perk = vKode ORDER BY Tahun DESC LIMIT 1;
    END IF;
    RETURN vKode;
  END IF;

  -- Two desks saving the first documents of two new partners at once must
  -- not both take the number after the highest stored (neither sees the
  -- other's account before it commits): the prefix's counter hands out the
  -- next number above the stored ones without a lock (a number drawn by a
  -- save that rolls back is not used again).
  SELECT IFNULL(MAX(CAST(SUBSTRING(Kode_perk, CHAR_LENGTH(vPrefix) + 1) AS UNSIGNED)), 0) INTO vTerbesar
    FROM mperkiraan
   WHERE Kode_perk LIKE CONCAT(vPrefix, '%') AND SUBSTRING(Kode_perk, CHAR_LENGTH(vPrefix) + 1) REGEXP '^[0-9]+$';
  SET vTerbesar = nmr_BerikutDiAtas(LEFT(CONCAT('perkiraan|', vPrefix), 80), '', vTerbesar);
  SET vKode = LEFT(CONCAT(vPrefix, LPAD(vTerbesar,
                                        IF(vSub > CHAR_LENGTH(vPrefix), vSub - CHAR_LENGTH(vPrefix), 3), '0')), 10);
  SET vNama = LEFT(CONCAT(IF(pMaster = 'MasterSupplier', 'Hutang Dagang ', 'Piutang Dagang '),
                          UPPER(LEFT(TRIM(IFNULL(pNama, '')), 1)), LOWER(SUBSTRING(TRIM(IFNULL(pNama, '')), 2))), 50);
  INSERT INTO mperkiraan (Tahun, Kode_perk, Nama_perk, Saldo_awal, Sub_perk, Neraca, DK, Saldo, Sub, Master_kode)
  VALUES (pTahun, vKode, vNama, 0, 'True', 2, IF(pMaster = 'MasterSupplier', 'K', 'D'), 0, '', pKode);
  RETURN vKode;
END$$

-- A journal division: a name of the settings group "Divisi" stays; a
-- warehouse name (of the shared database's tm_gudang) becomes the division
-- whose KetNilai is that warehouse's code; anything else stays as given.
-- A procedure, because the shared database's name is only known at run time.
CREATE OR REPLACE PROCEDURE jrn_CariDivisi(pNama VARCHAR(150), OUT pDivisi VARCHAR(90))
NOT DETERMINISTIC READS SQL DATA
proc: BEGIN
  DECLARE vNama VARCHAR(150) DEFAULT TRIM(IFNULL(pNama, ''));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET @jrn_divisi = NULL;
  SET pDivisi = NULL;
  IF vNama = '' THEN LEAVE proc; END IF;
  IF EXISTS (SELECT 1 FROM tm_setupall WHERE Groups = 'Divisi' AND SubGroups = vNama) THEN
    SET pDivisi = LEFT(vNama, 90);
    LEAVE proc;
  END IF;
  SET @jrn_divisi = NULL;
  SET @jrn_nama = vNama;
  SET @jrn_sql = CONCAT('SELECT s.SubGroups INTO @jrn_divisi FROM ', stk_DbShared(), '.tm_gudang g',
                        ' JOIN tm_setupall s ON s.Groups = ''Divisi'' AND CONVERT(s.KetNilai USING utf8mb4) = g.KodeGD',
                        ' WHERE g.NamaGD = ? ORDER BY s.setupall_id LIMIT 1');
  PREPARE jrn_stmt FROM @jrn_sql;
  EXECUTE jrn_stmt USING @jrn_nama;
  DEALLOCATE PREPARE jrn_stmt;
  SET pDivisi = LEFT(IFNULL(@jrn_divisi, vNama), 90);
END$$

-- 1 when a code is one of a document kind's: the document's own code when
-- given, else the codes of its settings group and its usual code.
CREATE OR REPLACE FUNCTION jrn_KodeJenis(pSandi VARCHAR(5), pKodeDok VARCHAR(5), pGroup VARCHAR(50),
                                         pBiasa VARCHAR(5)) RETURNS INT
NOT DETERMINISTIC READS SQL DATA
BEGIN
  IF IFNULL(pKodeDok, '') <> '' THEN
    RETURN IF(pSandi = pKodeDok, 1, 0);
  END IF;
  RETURN IF(pSandi = pBiasa
            OR EXISTS (SELECT 1 FROM tm_setupall WHERE Groups = pGroup AND TRIM(CONVERT(NilaiChar USING utf8mb4)) = pSandi),
            1, 0);
END$$

-- 1 when the document has a journal, read with a plain SELECT ... INTO,
-- without a lock: a locking look-up of a document with no journal yet locks
-- the gap after its kind's latest journal, where every other desk's new
-- document of the kind writes its journal too, and two such saves would end
-- in a deadlock. A document's journal is written only by its own saves,
-- which take its partner and items first; a journal that exists is then
-- read and replaced under locks.
CREATE OR REPLACE FUNCTION jrn_Ada(pKode VARCHAR(5), pNomor VARCHAR(25)) RETURNS INT
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  -- EXISTS, not a count over a LIMIT 1 derived table: the server builds a
  -- temporary table for that at every call, and every journal written asks
  -- this several times.
  SELECT EXISTS (SELECT 1 FROM tjurnal_m WHERE Sandi_Trans_Id = pKode AND Nobukti_Rtl = pNomor AND Jns_jurnal = 'JK')
    INTO vAda;
  RETURN vAda;
END$$

-- Raises the posted refusal when the document's journal is posted.
-- "No <label> : <code>-<number>, di Jurnal Sudah Diposting, ..."
CREATE OR REPLACE PROCEDURE jrn_CekPosting(pKode VARCHAR(5), pNomor VARCHAR(25), pLabel VARCHAR(60))
NOT DETERMINISTIC READS SQL DATA
posting: BEGIN
  DECLARE vPesan VARCHAR(250);
  IF NOT jrn_Ada(pKode, pNomor) THEN
    LEAVE posting;
  END IF;
  IF EXISTS (SELECT 1 FROM tjurnal_m WHERE Sandi_Trans_Id = pKode AND Nobukti_Rtl = pNomor
                AND Jns_jurnal = 'JK' AND Pst = 1) THEN
    SET vPesan = LEFT(CONCAT('No ', pLabel, ' : ', pKode, '-', pNomor,
                             ', di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- Removes the document's journal (unposted: the posted test comes first).
CREATE OR REPLACE PROCEDURE jrn_Hapus(pKode VARCHAR(5), pNomor VARCHAR(25), pLabel VARCHAR(60))
NOT DETERMINISTIC MODIFIES SQL DATA
hapus: BEGIN
  IF NOT jrn_Ada(pKode, pNomor) THEN
    LEAVE hapus;
  END IF;
  CALL jrn_CekPosting(pKode, pNomor, pLabel);
  DELETE d FROM tjurnal_d d
    JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti AND m.Tgl_validasi = d.Tanggal
   WHERE m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = pKode AND m.Nobukti_Rtl = pNomor;
  DELETE FROM tjurnal_m WHERE Jns_jurnal = 'JK' AND Sandi_Trans_Id = pKode AND Nobukti_Rtl = pNomor;
END$$

-- Removes the journal of a document kind's number when the document itself
-- may be gone already (the delete scripts remove the document first): the
-- document's code when it still exists, else every code of the kind.
CREATE OR REPLACE PROCEDURE jrn_HapusJenis(pKodeDok VARCHAR(5), pNomor VARCHAR(25), pGroup VARCHAR(50),
                                           pBiasa VARCHAR(5), pLabel VARCHAR(60))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vKode VARCHAR(5);
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cKode CURSOR FOR
    SELECT DISTINCT Sandi_Trans_Id FROM tjurnal_m
     WHERE Jns_jurnal = 'JK' AND Nobukti_Rtl = pNomor AND jrn_KodeJenis(Sandi_Trans_Id, pKodeDok, pGroup, pBiasa) = 1;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  IF jrn_Aktif() = 1 THEN
    OPEN cKode;
    baca: LOOP
      FETCH cKode INTO vKode;
      IF vSelesai = 1 THEN LEAVE baca; END IF;
      CALL jrn_Hapus(vKode, pNomor, pLabel);
    END LOOP;
    CLOSE cKode;
  END IF;
END$$

-- Starts a new row set. The set lives in a heap table of the session: a
-- session (a PC's connection, open all day) empties it for every journal it
-- writes, and an InnoDB temporary table keeps every row deleted from it
-- (purge never visits temporary tables), so each journal of the session
-- would read through all the rows of the journals before it.
CREATE OR REPLACE PROCEDURE jrn_Mulai()
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_jrn_baris (
    Urut      INT           NOT NULL AUTO_INCREMENT,
    Kode_perk VARCHAR(10)   NOT NULL,
    Sisi      CHAR(1)       NOT NULL,
    Nilai     DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (Urut),
    UNIQUE KEY ux_tmp_jrn_baris (Kode_perk, Sisi)
  ) ENGINE=MEMORY;
  DELETE FROM tmp_jrn_baris;
END$$

-- One row: side 'D' (debit) or 'K' (credit); 'N' nets the account over
-- both sides (positive debit, negative credit), for documents that move
-- value between accounts that may be the same (transfers, production).
CREATE OR REPLACE PROCEDURE jrn_Baris(pAkun VARCHAR(10), pSisi CHAR(1), pNilai DECIMAL(19,4))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vNilai DECIMAL(19,4) DEFAULT ROUND(IFNULL(pNilai, 0), 4);
  DECLARE vSisi CHAR(1) DEFAULT UPPER(pSisi);
  IF vSisi = 'N' THEN
    INSERT INTO tmp_jrn_baris (Kode_perk, Sisi, Nilai) VALUES (pAkun, 'N', vNilai)
      ON DUPLICATE KEY UPDATE Nilai = Nilai + VALUES(Nilai);
  ELSEIF vNilai <> 0 THEN
    IF vNilai < 0 THEN
      SET vNilai = -vNilai;
      SET vSisi = IF(vSisi = 'D', 'K', 'D');
    END IF;
    INSERT INTO tmp_jrn_baris (Kode_perk, Sisi, Nilai) VALUES (pAkun, vSisi, vNilai)
      ON DUPLICATE KEY UPDATE Nilai = Nilai + VALUES(Nilai);
  END IF;
END$$

-- Replaces the document's journal by the collected rows. pDivisi NULL keeps
-- the division the journal carried (the plain routines); pTanggal is the
-- document's date.
CREATE OR REPLACE PROCEDURE jrn_Selesai(pKode VARCHAR(5), pNomor VARCHAR(25), pTanggal DATE, pKet VARCHAR(200),
                                        pDivisi VARCHAR(150), pLabel VARCHAR(60))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_SelesaiBukti(pKode, pNomor, NULL, pTanggal, pKet, pDivisi, pLabel);
END$$

-- jrn_Selesai for a journal whose number is fixed by its document
-- (pNoBukti; office inventory: code + number); NULL draws one.
CREATE OR REPLACE PROCEDURE jrn_SelesaiBukti(pKode VARCHAR(5), pNomor VARCHAR(25), pNoBukti VARCHAR(14), pTanggal DATE,
                                             pKet VARCHAR(200), pDivisi VARCHAR(150), pLabel VARCHAR(60))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vNo VARCHAR(14) DEFAULT NULL;
  DECLARE vValid CHAR(1) DEFAULT '0';
  DECLARE vDivisi VARCHAR(90) DEFAULT NULL;
  DECLARE vDebet DECIMAL(19,4) DEFAULT 0;
  DECLARE vKredit DECIMAL(19,4) DEFAULT 0;
  DECLARE vBaris INT DEFAULT 0;
  DECLARE vPesan VARCHAR(250);
  DECLARE vKosong INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKosong = 1;

  CALL jrn_CekPosting(pKode, pNomor, pLabel);
  IF pTanggal IS NULL THEN
    SET vPesan = LEFT(CONCAT('No ', pLabel, ' : ', pKode, '-', pNomor, ' tidak mempunyai tanggal ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;

  IF jrn_Ada(pKode, pNomor) THEN
    SELECT No_bukti, Status_Val INTO vNo, vValid FROM tjurnal_m
     WHERE Jns_jurnal = 'JK' AND Sandi_Trans_Id = pKode AND Nobukti_Rtl = pNomor
     ORDER BY Status_Val DESC, Tgl_validasi, No_bukti LIMIT 1 FOR UPDATE;
  END IF;
  IF pDivisi IS NULL THEN
    SELECT d.Divisi INTO vDivisi FROM tjurnal_m m
      JOIN tjurnal_d d ON d.Jns_jurnal = m.Jns_jurnal AND d.No_bukti = m.No_bukti AND d.Tanggal = m.Tgl_validasi
     WHERE m.Jns_jurnal = 'JK' AND m.Sandi_Trans_Id = pKode AND m.Nobukti_Rtl = pNomor AND d.Divisi IS NOT NULL
     ORDER BY d.Row_id LIMIT 1;
  ELSE
    CALL jrn_CariDivisi(pDivisi, vDivisi);
  END IF;

  SELECT COUNT(*), IFNULL(SUM(IF(Sisi = 'D' OR (Sisi = 'N' AND Nilai > 0), ABS(Nilai), 0)), 0),
         IFNULL(SUM(IF(Sisi = 'K' OR (Sisi = 'N' AND Nilai < 0), ABS(Nilai), 0)), 0)
    INTO vBaris, vDebet, vKredit FROM tmp_jrn_baris WHERE Nilai <> 0;
  -- An amount the journal's columns cannot hold arrives clamped to their limit.
  IF stk_DiLuarBatas(vDebet) OR stk_DiLuarBatas(vKredit)
     OR EXISTS (SELECT 1 FROM tmp_jrn_baris WHERE stk_DiLuarBatas(Nilai)) THEN
    SET vPesan = LEFT(CONCAT('Nilai Jurnal ', IFNULL(pLabel, ''), ' ', IFNULL(pNomor, ''),
                             ' Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  IF ABS(vDebet - vKredit) >= 0.005 THEN
    SET vPesan = CONCAT('Jurnal ', IFNULL(vNo, CONCAT(pKode, '-', pNomor)), ' tidak balance');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;

  CALL jrn_Hapus(pKode, pNomor, pLabel);
  IF vBaris = 0 THEN
    -- nothing to book: the document keeps no journal
    DELETE FROM tmp_jrn_baris;
  ELSE
    IF vNo IS NULL THEN
      SET vNo = pNoBukti;
    END IF;
    IF vNo IS NULL THEN
      SET vNo = gennobuktijurnal(CONCAT(pKode, DATE_FORMAT(pTanggal, '%d%m%y')));
    END IF;
    INSERT INTO tjurnal_m (Tanggal, No_bukti, Keterangan, Sandi_Trans_Id, Status_Val, Nobukti_Rtl, Pst, Jns_jurnal,
                           Tgl_validasi, Tgl_Edit, `User`)
    VALUES (IF(vValid = '1', pTanggal, '0000-00-00'), vNo, LEFT(pKet, 90), pKode, IF(vValid = '1', '1', '0'),
            pNomor, 0, 'JK', pTanggal, NOW(),
            LEFT(IFNULL(NULLIF(@UserName, ''), SUBSTRING_INDEX(USER(), '@', 1)), 50));
    INSERT INTO tjurnal_d (Tahun, Tanggal, No_bukti, Row_id, Kode_perk, Debet, Kredit, Divisi, Jns_jurnal)
    SELECT YEAR(pTanggal), pTanggal, vNo, ROW_NUMBER() OVER (ORDER BY Urut), Kode_perk,
           IF(Sisi = 'D' OR (Sisi = 'N' AND Nilai > 0), ABS(Nilai), 0),
           IF(Sisi = 'K' OR (Sisi = 'N' AND Nilai < 0), ABS(Nilai), 0), vDivisi, 'JK'
      FROM tmp_jrn_baris WHERE Nilai <> 0;
    DELETE FROM tmp_jrn_baris;
  END IF;
END$$

DELIMITER ;
