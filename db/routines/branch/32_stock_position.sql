SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Stock position, shared-database movements, the average-cost card and the
-- buffer stock, all read from the stock ledger (30_stock.sql).

DELIMITER $$

-- The shared database of this branch, quoted for dynamic SQL: the one it
-- was loaded with (cfg_NamaDatabase).
CREATE OR REPLACE FUNCTION stk_DbShared() RETURNS VARCHAR(200)
READS SQL DATA
BEGIN
  RETURN cfg_NamaDatabase('shared');
END$$

-- A branch transfer (K12 / D12) as the shared database holds it now: its
-- ledger rows go, and while it is locked ("Terkunci") the sending branch's
-- GD loses Jml x Konv on TglKirim and the receiving branch's GD gains it on
-- TglTerima at the transfer price, described by the line's receiver
-- ("Mutasi Keluar Ke ...") or sender ("Mutasi Masuk dari ...") as the stock
-- card describes them. "This branch" is every tm_cabang row naming this
-- database. Dynamic SQL: procedures only.
CREATE OR REPLACE PROCEDURE stk_MutasiCabang_Sinkron_Isi(pNoMutasi VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE vHarga DECIMAL(19,4);
  DECLARE vKirim DATE;
  DECLARE vTerima DATE;
  DECLARE vKeluar INT;
  DECLARE vMasuk INT;
  DECLARE vAsal VARCHAR(50);
  DECLARE vTujuan VARCHAR(50);
  DECLARE cBaris CURSOR FOR
    SELECT NoItem, KodeBrg, Jumlah, Harga, TglKirim, TglTerima, Keluar, Masuk, CabangAsal, CabangTujuan
      FROM tmp_stk_mutasicabang ORDER BY KodeBrg, NoItem;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  -- One document's lines, in a heap table: the session empties it for every
  -- document it saves, and an InnoDB temporary table would keep all the
  -- deleted rows (purge never visits temporary tables).
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_stk_mutasicabang (
    NoItem INT, KodeBrg VARCHAR(20), Jumlah DECIMAL(19,4), Harga DECIMAL(19,4), TglKirim DATE, TglTerima DATE,
    Keluar INT, Masuk INT, CabangAsal VARCHAR(50), CabangTujuan VARCHAR(50)) ENGINE=MEMORY;
  DELETE FROM tmp_stk_mutasicabang;
  SET @stk_sql = CONCAT(
    'INSERT INTO tmp_stk_mutasicabang SELECT d.NoItem, d.KodeBrg, stk_Jumlah(d.Jml, d.Konv),',
    ' ROUND(d.Harga / stk_Konv(d.Konv), 4), m.TglKirim, m.TglTerima,',
    ' m.CabangAsal IN (SELECT c.Cabang FROM ', stk_DbShared(), '.tm_cabang c WHERE c.DatabaseName = DATABASE()),',
    ' m.CabangTujuan IN (SELECT c.Cabang FROM ', stk_DbShared(), '.tm_cabang c WHERE c.DatabaseName = DATABASE()),',
    ' d.Pengirim, d.Penerima', -- the line's sender and receiver, as the stock card names them
    ' FROM ', stk_DbShared(), '.tr_mutasicabang_m m JOIN ', stk_DbShared(), '.tr_mutasicabang_d d ON d.NoMutasi = m.NoMutasi',
    ' WHERE m.NoMutasi = ? AND m.StatusMutasi = ''Terkunci''');
  SET @stk_no = pNoMutasi;
  PREPARE stk_stmt FROM @stk_sql;
  EXECUTE stk_stmt USING @stk_no;
  DEALLOCATE PREPARE stk_stmt;

  CALL stk_HapusDokumen('tr_mutasicabang_d', 'MC', pNoMutasi);
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vItem, vKodeBrg, vJumlah, vHarga, vKirim, vTerima, vKeluar, vMasuk, vAsal, vTujuan;
    IF vSelesai THEN LEAVE baris; END IF;
    IF vKeluar THEN
      CALL stk_Gerak('tr_mutasicabang_d', 'MutasiCabang', 'K12', 'MC', pNoMutasi, vItem, vKodeBrg, 'GD', vKirim,
                     CONCAT('Mutasi Keluar Ke ', IFNULL(vTujuan, '')), -vJumlah, NULL, NULL, NULL, NULL);
    END IF;
    IF vMasuk THEN
      CALL stk_Gerak('tr_mutasicabang_d', 'MutasiCabang', 'D12', 'MC', pNoMutasi, vItem, vKodeBrg, 'GD', vTerima,
                     CONCAT('Mutasi Masuk dari ', IFNULL(vAsal, '')), vJumlah, vHarga, NULL, NULL, NULL);
    END IF;
  END LOOP;
  CLOSE cBaris;
  DELETE FROM tmp_stk_mutasicabang;
END$$

-- Refuses a branch transfer that a branch could not post: a line whose
-- quantity in base units, price per base unit or value (quantity x price)
-- is beyond what the books hold (stk_Periksa's limits, on the figures
-- stk_MutasiCabang_Sinkron_Isi posts on both sides). The transfer's saves
-- and its lock call it in the sender's transaction, after writing, so a
-- transfer the receiving branch would fail on never reaches its queue.
CREATE OR REPLACE PROCEDURE stk_PeriksaMutasiCabang(pNoMutasi VARCHAR(20))
READS SQL DATA
BEGIN
  DECLARE vPesan VARCHAR(250);
  SET @stk_ada = NULL, @stk_barang = NULL, @stk_no = pNoMutasi;
  SET @stk_sql = CONCAT(
    'SELECT 1, d.KodeBrg INTO @stk_ada, @stk_barang FROM ', stk_DbShared(), '.tr_mutasicabang_d d',
    ' WHERE d.NoMutasi = ?',
    -- A line whose quantity and price in base units and whose value stay
    -- below 1e14 is within the limits whatever the rounding to four
    -- decimals does; only the others are judged by the rule's functions, so
    -- that a transfer of a thousand ordinary lines costs no function call.
    ' AND NOT (ABS(d.Jml * IF(d.Konv = 0, 1, d.Konv)) < 1e14 AND ABS(d.Harga / IF(d.Konv = 0, 1, d.Konv)) < 1e14',
    ' AND ABS(d.Jml * d.Harga) < 1e14)',
    ' AND stk_Bergerak(d.KodeBrg, stk_Jumlah(d.Jml, d.Konv))',
    ' AND (stk_DiLuarBatas(stk_Jumlah(d.Jml, d.Konv)) OR stk_DiLuarBatas(ROUND(d.Harga / stk_Konv(d.Konv), 4))',
    ' OR stk_DiLuarBatas(stk_Jumlah(d.Jml, d.Konv) * ROUND(d.Harga / stk_Konv(d.Konv), 4)))',
    ' ORDER BY d.NoItem LIMIT 1');
  PREPARE stk_stmt FROM @stk_sql;
  EXECUTE stk_stmt USING @stk_no;
  DEALLOCATE PREPARE stk_stmt;
  IF @stk_ada IS NOT NULL THEN
    SET vPesan = LEFT(CONCAT('Jumlah atau Nilai Barang ', IFNULL(@stk_barang, ''),
                             ' Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- Toll dispatch (K13) and toll receipt (D13), as the shared database holds
-- them now, posted again for this branch: a dispatch that this branch sends
-- to "DSV" takes Jml (as stored) out of the line's KodeGD on TglJualMaklon;
-- a receipt from "DSV" to this branch brings Jml of the finished item into
-- the line's KodeGD on TglBeliMaklon at HargaAvg + HargaJual (material cost
-- plus processing price). The toll journal routines call these in the
-- save's transaction; a deleted document (its lines already gone) is taken
-- back from the ledger alone. Dynamic SQL: procedures only.
CREATE OR REPLACE PROCEDURE stk_Maklon_Sinkron_Isi(pJenis VARCHAR(10), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE vHarga DECIMAL(19,4);
  DECLARE vTgl DATE;
  DECLARE cBaris CURSOR FOR
    SELECT NoItem, KodeBrg, KodeGd, Jumlah, Harga, Tanggal FROM tmp_stk_maklon ORDER BY KodeBrg, KodeGd, NoItem;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  -- One document's lines, a heap table as tmp_stk_mutasicabang.
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_stk_maklon (
    NoItem INT, KodeBrg VARCHAR(20), KodeGd VARCHAR(10), Jumlah DECIMAL(19,4), Harga DECIMAL(19,4), Tanggal DATE)
    ENGINE=MEMORY;
  DELETE FROM tmp_stk_maklon;
  IF pJenis = 'JM' THEN
    CALL stk_HapusDokumen('tr_jualmaklon_d', 'JM', pNo);
    SET @stk_sql = CONCAT(
      'INSERT INTO tmp_stk_maklon SELECT d.ItemJualMaklon, d.KodeBrg, d.KodeGD, ROUND(IFNULL(d.Jml, 0), 4), NULL,',
      ' m.TglJualMaklon FROM ', stk_DbShared(), '.tr_jualmaklon_m m JOIN ', stk_DbShared(),
      '.tr_jualmaklon_d d ON d.NoJualMaklon = m.NoJualMaklon WHERE m.NoJualMaklon = ? AND m.CabangTujuan = ''DSV''',
      ' AND m.CabangAsal IN (SELECT c.Cabang FROM ', stk_DbShared(), '.tm_cabang c WHERE c.DatabaseName = DATABASE())');
  ELSEIF pJenis = 'RM' THEN
    -- both sides of a toll return: out to "DSV", back from "DSV" at the line's
    -- cost (the current average when it has none, read below)
    CALL stk_HapusDokumen('tr_returmaklon_d', 'RM', pNo);
    SET @stk_sql = CONCAT(
      'INSERT INTO tmp_stk_maklon SELECT d.itemReturMaklon, d.KodeBrg, d.KodeGd,',
      ' IF(m.CabangTujuan = ''DSV'', -1, 1) * ROUND(IFNULL(d.Jml, 0), 4),',
      ' IF(m.CabangTujuan = ''DSV'', NULL, NULLIF(d.HargaAvg, 0)), m.TglReturMaklon',
      ' FROM ', stk_DbShared(), '.tr_returmaklon_m m JOIN ', stk_DbShared(),
      '.tr_returmaklon_d d ON d.NoReturMaklon = m.NoReturMaklon WHERE m.NoReturMaklon = ?',
      ' AND ((m.CabangTujuan = ''DSV'' AND m.CabangAsal IN (SELECT c.Cabang FROM ', stk_DbShared(),
      '.tm_cabang c WHERE c.DatabaseName = DATABASE())) OR (m.CabangAsal = ''DSV'' AND m.CabangTujuan IN',
      ' (SELECT c.Cabang FROM ', stk_DbShared(), '.tm_cabang c WHERE c.DatabaseName = DATABASE())))');
  ELSE
    CALL stk_HapusDokumen('tr_belimaklon_d', 'BM', pNo);
    SET @stk_sql = CONCAT(
      'INSERT INTO tmp_stk_maklon SELECT d.ItemBeliMaklon, d.KodeBrg, d.KodeGD, ROUND(IFNULL(d.Jml, 0), 4),',
      ' ROUND(IFNULL(d.HargaAvg, 0) + IFNULL(d.HargaJual, 0), 4), m.TglBeliMaklon FROM ', stk_DbShared(),
      '.tr_belimaklon_m m JOIN ', stk_DbShared(), '.tr_belimaklon_d d ON d.NoBeliMaklon = m.NoBeliMaklon',
      ' WHERE m.NoBeliMaklon = ? AND m.CabangAsal = ''DSV''',
      ' AND m.CabangTujuan IN (SELECT c.Cabang FROM ', stk_DbShared(), '.tm_cabang c WHERE c.DatabaseName = DATABASE())');
  END IF;
  SET @stk_no = pNo;
  PREPARE stk_stmt FROM @stk_sql;
  EXECUTE stk_stmt USING @stk_no;
  DEALLOCATE PREPARE stk_stmt;

  -- The items a toll return brings back, locked for their cost in key
  -- order before any line is posted; a line without a cost comes in at its
  -- item's average, read under that lock. Read inside the statement above,
  -- the average was a shared lock that the cost update then wanted for
  -- itself, taken before the items posted ahead of it: a receipt of those
  -- items saved meanwhile met the return in a deadlock.
  IF pJenis = 'RM' THEN
    rata: BEGIN
      DECLARE vSelesaiRata INT DEFAULT 0;
      DECLARE vRata DECIMAL(19,4);
      DECLARE cRata CURSOR FOR
        SELECT DISTINCT KodeBrg FROM tmp_stk_maklon WHERE Jumlah > 0 ORDER BY KodeBrg;
      DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesaiRata = 1;
      OPEN cRata;
      barang: LOOP
        FETCH cRata INTO vKodeBrg;
        IF vSelesaiRata THEN LEAVE barang; END IF;
        SET vRata = NULL;
        SELECT IFNULL(HargaAvg, 0) INTO vRata FROM tm_barang WHERE KodeBrg = vKodeBrg LIMIT 1 FOR UPDATE;
        SET vSelesaiRata = 0; -- an item missing from the master has no average
        UPDATE tmp_stk_maklon SET Harga = vRata WHERE KodeBrg = vKodeBrg AND Jumlah > 0 AND Harga IS NULL;
      END LOOP;
      CLOSE cRata;
    END rata;
  END IF;

  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vItem, vKodeBrg, vKodeGd, vJumlah, vHarga, vTgl;
    IF vSelesai THEN LEAVE baris; END IF;
    IF pJenis = 'RM' THEN
      CALL stk_Gerak('tr_returmaklon_d', 'ReturMaklon', IF(vJumlah < 0, 'K14', 'D14'), 'RM', pNo, vItem, vKodeBrg,
                     vKodeGd, vTgl, IF(vJumlah < 0, 'Retur Maklon ke DSV', 'Retur Maklon dari DSV'), vJumlah,
                     IF(vJumlah > 0, vHarga, NULL), NULL, NULL, NULL);
    ELSEIF pJenis = 'JM' THEN
      CALL stk_Gerak('tr_jualmaklon_d', 'JualMaklon', 'K13', 'JM', pNo, vItem, vKodeBrg, vKodeGd, vTgl, 'Jual Maklon Ke DSV',
                     -vJumlah, NULL, NULL, NULL, NULL);
    ELSE
      CALL stk_Gerak('tr_belimaklon_d', 'BeliMaklon', 'D13', 'BM', pNo, vItem, vKodeBrg, vKodeGd, vTgl, 'Beli Maklon dari DSV',
                     vJumlah, vHarga, NULL, NULL, NULL);
    END IF;
  END LOOP;
  CLOSE cBaris;
  DELETE FROM tmp_stk_maklon;
END$$

-- One session at a time synchronises a document: the queue's event and a
-- save (or a demo load) that synchronise the same document at once would
-- both find its old rows gone and both insert the new ones. The lock is the
-- row of the document's slot in tb_kunci_stock, held by the transaction that
-- locked it until it ends: the document's new ledger rows and its lock go
-- together, so the next session finds the synchronisation whole. Slot 0 is
-- the branch's queue run (pJenis 'antrian', pNo NULL).
CREATE OR REPLACE FUNCTION stk_SlotKunci(pJenis VARCHAR(20), pNo VARCHAR(20)) RETURNS SMALLINT
DETERMINISTIC NO SQL
RETURN IF(pNo IS NULL, 0, 1 + CRC32(CONCAT(pJenis, '|', pNo)) % 1024)$$

-- Takes the lock of pJenis/pNo for the caller's transaction, waiting for
-- another session's transaction at most 60 s (pKunci 1). pKunci 0 gives
-- nothing back: the lock goes when the transaction ends.
CREATE OR REPLACE PROCEDURE stk_KunciDokumen(pJenis VARCHAR(20), pNo VARCHAR(20), pKunci INT)
MODIFIES SQL DATA
BEGIN
  -- A variable, not the function in the WHERE: the server calls a stored
  -- function for every row it reads, and so would lock every slot.
  DECLARE vSlot SMALLINT DEFAULT stk_SlotKunci(pJenis, pNo);
  DECLARE vPesan VARCHAR(250);
  DECLARE vTunggu BIGINT DEFAULT @@SESSION.innodb_lock_wait_timeout;
  IF pKunci THEN
    BEGIN
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        DECLARE vNomor INT;
        GET DIAGNOSTICS CONDITION 1 vNomor = MYSQL_ERRNO;
        SET SESSION innodb_lock_wait_timeout = vTunggu;
        IF vNomor <> 1205 THEN
          RESIGNAL;
        END IF;
        SET vPesan = CONCAT('Dokumen ', IFNULL(pNo, ''), ' sedang diproses sesi lain, coba lagi ..!');
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
      END;
      -- (a procedure may not say FOR UPDATE WAIT n)
      SET SESSION innodb_lock_wait_timeout = 60;
      SELECT Slot INTO vSlot FROM tb_kunci_stock WHERE Slot = vSlot FOR UPDATE;
      SET SESSION innodb_lock_wait_timeout = vTunggu;
    END;
  END IF;
END$$

-- The same lock without waiting: pDapat 1 when the caller's transaction
-- holds it now, 0 when another session's does.
CREATE OR REPLACE PROCEDURE stk_CobaKunci(pJenis VARCHAR(20), pNo VARCHAR(20), OUT pDapat INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vSlot SMALLINT DEFAULT stk_SlotKunci(pJenis, pNo);
  SELECT COUNT(*) INTO pDapat FROM tb_kunci_stock WHERE Slot = vSlot FOR UPDATE SKIP LOCKED;
END$$

-- Synchronises document pJenis/pNo ('MC' a branch transfer, else a toll
-- document) under its lock, in the caller's transaction; a caller without
-- one (autocommit) gets one for the synchronisation, which the lock needs.
CREATE OR REPLACE PROCEDURE stk_SinkronTerkunci(pJenis VARCHAR(10), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSendiri INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF vSendiri THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  IF @@autocommit = 1 AND @@in_transaction = 0 THEN
    START TRANSACTION;
    SET vSendiri = 1;
  END IF;
  CALL stk_KunciDokumen(pJenis, pNo, 1);
  IF pJenis = 'MC' THEN
    CALL stk_MutasiCabang_Sinkron_Isi(pNo);
  ELSE
    CALL stk_Maklon_Sinkron_Isi(pJenis, pNo);
  END IF;
  IF vSendiri THEN
    COMMIT;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE stk_MutasiCabang_Sinkron(pNoMutasi VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL stk_SinkronTerkunci('MC', pNoMutasi);
END$$

CREATE OR REPLACE PROCEDURE stk_Maklon_Sinkron(pJenis VARCHAR(10), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL stk_SinkronTerkunci(pJenis, pNo);
END$$

CREATE OR REPLACE PROCEDURE stk_JualMaklon_Simpan(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL stk_Maklon_Sinkron('JM', pNo);
END$$

CREATE OR REPLACE PROCEDURE stk_JualMaklon_Hapus(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL stk_HapusDokumen('tr_jualmaklon_d', 'JM', pNo);
END$$

CREATE OR REPLACE PROCEDURE stk_BeliMaklon_Simpan(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL stk_Maklon_Sinkron('BM', pNo);
END$$

CREATE OR REPLACE PROCEDURE stk_BeliMaklon_Hapus(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  CALL stk_HapusDokumen('tr_belimaklon_d', 'BM', pNo);
END$$

-- The lock kind of a queue row's source ('MC', 'RM'); NULL for a source
-- whose stock is not this branch's to apply (its row is only stamped).
CREATE OR REPLACE FUNCTION stk_JenisAntrian(pSumber VARCHAR(30)) RETURNS VARCHAR(10)
DETERMINISTIC NO SQL
RETURN CASE pSumber WHEN 'tr_mutasicabang' THEN 'MC' WHEN 'tr_returmaklon' THEN 'RM' END$$

-- Synchronises one queued document of kind pJenis (stk_JenisAntrian).
CREATE OR REPLACE PROCEDURE stk_TerapkanDokumen(pJenis VARCHAR(10), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  IF pJenis = 'MC' THEN
    CALL stk_MutasiCabang_Sinkron(pNo);
  ELSEIF pJenis = 'RM' THEN
    CALL stk_Maklon_Sinkron('RM', pNo);
  END IF;
END$$

-- Writes the outcome of queue row pID (source pSumber, document pNo):
-- applied (pAlasan NULL) stamps TglProses, failed sets it aside with the
-- server's message. Either way the document was just read as it is now, so
-- the rows of the same document set aside before are done with: they are
-- stamped too. They are found by a plain read and changed by their key, so
-- that no range of the queue is locked where the next rows are inserted.
CREATE OR REPLACE PROCEDURE stk_TandaiAntrian(pID BIGINT, pSumber VARCHAR(30), pNo VARCHAR(20), pAlasan VARCHAR(512))
MODIFIES SQL DATA
BEGIN
  SET @stk_tunda = NULL, @stk_sumber_tunda = pSumber, @stk_no_tunda = pNo, @stk_id_tunda = pID,
      @stk_alasan = pAlasan;
  SET @stk_sql = CONCAT('SELECT GROUP_CONCAT(ID) INTO @stk_tunda FROM ', stk_DbShared(), '.tb_antrian_stock',
                        ' WHERE DatabaseName = DATABASE() AND TglProses IS NULL AND TglTunda IS NOT NULL',
                        ' AND Sumber = ? AND NoDokumen = ? AND ID <> ?');
  PREPARE stk_stmt FROM @stk_sql;
  EXECUTE stk_stmt USING @stk_sumber_tunda, @stk_no_tunda, @stk_id_tunda;
  DEALLOCATE PREPARE stk_stmt;
  IF @stk_tunda IS NOT NULL THEN
    -- a list of numbers the queue itself gave
    SET @stk_sql = CONCAT('UPDATE ', stk_DbShared(), '.tb_antrian_stock SET TglProses = NOW() WHERE ID IN (',
                          @stk_tunda, ')');
    PREPARE stk_stmt FROM @stk_sql;
    EXECUTE stk_stmt;
    DEALLOCATE PREPARE stk_stmt;
  END IF;
  IF pAlasan IS NULL THEN
    SET @stk_sql = CONCAT('UPDATE ', stk_DbShared(), '.tb_antrian_stock SET TglProses = NOW() WHERE ID = ?');
    PREPARE stk_stmt FROM @stk_sql;
    EXECUTE stk_stmt USING @stk_id_tunda;
  ELSE
    SET @stk_sql = CONCAT('UPDATE ', stk_DbShared(), '.tb_antrian_stock SET TglTunda = NOW(), AlasanTunda = ?',
                          ' WHERE ID = ?');
    PREPARE stk_stmt FROM @stk_sql;
    EXECUTE stk_stmt USING @stk_alasan, @stk_id_tunda;
  END IF;
  DEALLOCATE PREPARE stk_stmt;
  SET @stk_tunda = NULL, @stk_alasan = NULL;
END$$

-- pAda 1 when the shared queue holds a row of this database that a run
-- would apply. A plain read: it locks nothing, of the queue or of the
-- branch, so the event's runs over an empty queue (nearly all of them) touch
-- no table of the branch, which a backup meanwhile holds for reading and a
-- restore renames.
CREATE OR REPLACE PROCEDURE stk_AdaAntrian(OUT pAda INT)
READS SQL DATA
BEGIN
  SET @stk_ada = 0;
  SET @stk_sql = CONCAT('SELECT EXISTS (SELECT 1 FROM ', stk_DbShared(), '.tb_antrian_stock',
                        ' WHERE DatabaseName = DATABASE() AND TglProses IS NULL AND TglTunda IS NULL) INTO @stk_ada');
  PREPARE stk_stmt FROM @stk_sql;
  EXECUTE stk_stmt;
  DEALLOCATE PREPARE stk_stmt;
  SET pAda = @stk_ada, @stk_ada = NULL;
END$$

-- Applies the queue rows of this database (tb_antrian_stock of the shared
-- database): each document is synchronised from the shared tables as they
-- are now, so a row applied twice, or rows applied in any order, give the
-- same stock. Rows another session is applying are skipped, and so is a
-- document another session is synchronising right now: its row stays for
-- the next run. The run never waits for a document's lock, because it may
-- already hold row locks of the documents before it (and their locks),
-- which that session could be waiting for; the locks it takes are held until
-- its transaction ends. No
-- transaction of its own: the event wraps it in one, HitungPosisiStock runs
-- it in its caller's; a caller without a transaction (autocommit) gets one
-- for the run, so that a failing row's effects can be taken back.
--
-- A row that fails does not stop the rows after it: its own effects are
-- rolled back to the savepoint taken before it, and it is set aside with
-- the server's message (stk_TandaiAntrian). The runs leave it alone; a user
-- applies it again (TerapkanAntrianStockUlang) once the document is mended,
-- or a change of the document queues a new row. A deadlock, a lock wait
-- that timed out or an interrupted statement is no fault of the row: it
-- ends the run as before (the whole transaction is lost to a deadlock), and
-- the next run tries again.
CREATE OR REPLACE PROCEDURE TerapkanAntrianStock()
MODIFIES SQL DATA
BEGIN
  DECLARE vPutaran INT DEFAULT 0;
  DECLARE vID BIGINT;
  DECLARE vSumber VARCHAR(30);
  DECLARE vDokumen VARCHAR(20);
  DECLARE vJenis VARCHAR(10);
  DECLARE vDapat INT;
  DECLARE vAlasan VARCHAR(512);
  DECLARE vSendiri INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF vSendiri THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  IF @@autocommit = 1 AND @@in_transaction = 0 THEN
    START TRANSACTION;
    SET vSendiri = 1;
  END IF;
  SET @stk_lewat = 0;
  antrian: LOOP
    SET @stk_id = NULL, @stk_sumber = NULL, @stk_dokumen = NULL;
    -- Through this branch's own entries: by the primary key the read locked
    -- every entry after the first it passed, every branch's and the ones
    -- done, and the end of the queue, where every branch's next entry goes.
    SET @stk_sql = CONCAT('SELECT ID, Sumber, NoDokumen INTO @stk_id, @stk_sumber, @stk_dokumen FROM ',
                          stk_DbShared(), '.tb_antrian_stock FORCE INDEX (ix_tb_antrian_stock_tunda)',
                          ' WHERE DatabaseName = DATABASE() AND TglProses IS NULL',
                          ' AND TglTunda IS NULL AND ID > ? ORDER BY ID LIMIT 1 FOR UPDATE SKIP LOCKED');
    PREPARE stk_stmt FROM @stk_sql;
    -- An empty queue is the usual end of a run, not news: without the
    -- handler its "No data" warning lands in the server's log every run.
    BEGIN
      DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
      EXECUTE stk_stmt USING @stk_lewat;
    END;
    DEALLOCATE PREPARE stk_stmt;
    IF @stk_id IS NULL OR vPutaran >= 10000 THEN
      LEAVE antrian;
    END IF;
    SET vPutaran = vPutaran + 1;
    SET vID = @stk_id, vSumber = @stk_sumber, vDokumen = @stk_dokumen;
    SET @stk_lewat = vID;
    SET vJenis = stk_JenisAntrian(vSumber);
    SET vAlasan = NULL;
    IF vJenis IS NOT NULL THEN
      -- Held to the end of the run's transaction; the synchronisation
      -- takes the same lock again.
      CALL stk_CobaKunci(vJenis, vDokumen, vDapat);
      IF NOT vDapat THEN
        ITERATE antrian;
      END IF;
      SAVEPOINT stk_antrian;
      satu: BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          DECLARE vNomor INT;
          GET DIAGNOSTICS CONDITION 1 vNomor = MYSQL_ERRNO, vAlasan = MESSAGE_TEXT;
          IF vNomor IN (1205, 1213, 1317, 1969) THEN
            RESIGNAL;
          END IF;
          ROLLBACK TO SAVEPOINT stk_antrian;
          SET vAlasan = IFNULL(NULLIF(vAlasan, ''), CONCAT('Error ', vNomor));
        END;
        CALL stk_TerapkanDokumen(vJenis, vDokumen);
      END satu;
    END IF;
    CALL stk_TandaiAntrian(vID, vSumber, vDokumen, vAlasan);
  END LOOP;
  IF vSendiri THEN
    COMMIT;
  END IF;
END$$

-- Applies queue row pID of this database again after it was set aside: the
-- same synchronisation as the runs, and on success the row (and the other
-- rows of its document set aside) is stamped done. It waits for the
-- document's lock as a save does. A failure reaches the caller with the
-- server's message and the caller's transaction takes everything back, so
-- the row stays set aside. In the caller's transaction.
CREATE OR REPLACE PROCEDURE TerapkanAntrianStockUlang(pID BIGINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vSumber VARCHAR(30);
  DECLARE vDokumen VARCHAR(20);
  DECLARE vPesan VARCHAR(250);
  SET @stk_id = NULL, @stk_sumber = NULL, @stk_dokumen = NULL, @stk_ulang = pID;
  SET @stk_sql = CONCAT('SELECT ID, Sumber, NoDokumen INTO @stk_id, @stk_sumber, @stk_dokumen FROM ',
                        stk_DbShared(), '.tb_antrian_stock WHERE ID = ? AND DatabaseName = DATABASE()',
                        ' AND TglProses IS NULL AND TglTunda IS NOT NULL FOR UPDATE');
  PREPARE stk_stmt FROM @stk_sql;
  EXECUTE stk_stmt USING @stk_ulang;
  DEALLOCATE PREPARE stk_stmt;
  IF @stk_id IS NULL THEN
    SET vPesan = CONCAT('Antrian stock ', IFNULL(pID, ''), ' tidak ada atau sudah diterapkan ..!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  SET vSumber = @stk_sumber, vDokumen = @stk_dokumen;
  CALL stk_TerapkanDokumen(stk_JenisAntrian(vSumber), vDokumen);
  CALL stk_TandaiAntrian(pID, vSumber, vDokumen, NULL);
END$$

-- The stock rows of the pairs of one item (pSemua: of every item matching
-- the pattern pKodeBrg) and the warehouses matching pKodeGd, set to their
-- ledger sums; Stock0..3 give the stock in the item's units (0 where a
-- factor is missing). A pair named exactly that has no stock row gets one.
CREATE OR REPLACE PROCEDURE stk_HitungPasangan(pKodeBrg VARCHAR(20), pSemua INT, pKodeGd VARCHAR(10))
MODIFIES SQL DATA
BEGIN
  IF pSemua THEN
    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
    SELECT k.KodeBrg, k.KodeGD, (SELECT LEFT(b.NamaBrg, 100) FROM tm_barang b WHERE b.KodeBrg = k.KodeBrg LIMIT 1),
           SUM(k.Debet - k.Kredit)
      FROM tr_kartustock_new k
     WHERE k.KodeBrg LIKE pKodeBrg AND k.KodeGD LIKE pKodeGd
     GROUP BY k.KodeBrg, k.KodeGD ORDER BY k.KodeBrg, k.KodeGD
    ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir);

    UPDATE tm_stockbrg s SET s.StockAkhir = 0
     WHERE s.KodeBrg LIKE pKodeBrg AND s.KodeGd LIKE pKodeGd
       AND IFNULL(s.StockAkhir, 0) <> 0
       AND NOT EXISTS (SELECT 1 FROM tr_kartustock_new k WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd);

    UPDATE tm_stockbrg s LEFT JOIN tm_barang b ON b.KodeBrg = s.KodeBrg
       SET s.Stock0 = IFNULL(s.StockAkhir, 0),
           s.Stock1 = IF(IFNULL(b.Konv1, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv1, 4)),
           s.Stock2 = IF(IFNULL(b.Konv2, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv2, 4)),
           s.Stock3 = IF(IFNULL(b.Konv3, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv3, 4))
     WHERE s.KodeBrg LIKE pKodeBrg AND s.KodeGd LIKE pKodeGd;
  ELSE
    -- One item: its rows by the item's index (a condition that chooses
    -- between LIKE and = would read the whole ledger for every item of a
    -- stock position's recount).
    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
    SELECT k.KodeBrg, k.KodeGD, (SELECT LEFT(b.NamaBrg, 100) FROM tm_barang b WHERE b.KodeBrg = k.KodeBrg LIMIT 1),
           SUM(k.Debet - k.Kredit)
      FROM tr_kartustock_new k
     WHERE k.KodeBrg = pKodeBrg AND k.KodeGD LIKE pKodeGd
     GROUP BY k.KodeBrg, k.KodeGD ORDER BY k.KodeBrg, k.KodeGD
    ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir);

    UPDATE tm_stockbrg s SET s.StockAkhir = 0
     WHERE s.KodeBrg = pKodeBrg AND s.KodeGd LIKE pKodeGd
       AND IFNULL(s.StockAkhir, 0) <> 0
       AND NOT EXISTS (SELECT 1 FROM tr_kartustock_new k WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd);

    IF INSTR(pKodeGd, '%') = 0 AND INSTR(pKodeGd, '_') = 0 THEN
      INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
      SELECT b.KodeBrg, pKodeGd, LEFT(b.NamaBrg, 100), 0 FROM tm_barang b WHERE b.KodeBrg = pKodeBrg LIMIT 1;
    END IF;

    UPDATE tm_stockbrg s LEFT JOIN tm_barang b ON b.KodeBrg = s.KodeBrg
       SET s.Stock0 = IFNULL(s.StockAkhir, 0),
           s.Stock1 = IF(IFNULL(b.Konv1, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv1, 4)),
           s.Stock2 = IF(IFNULL(b.Konv2, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv2, 4)),
           s.Stock3 = IF(IFNULL(b.Konv3, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv3, 4))
     WHERE s.KodeBrg = pKodeBrg AND s.KodeGd LIKE pKodeGd;
  END IF;
END$$

-- The stock of one item in the warehouses matching pKodeGd (a LIKE pattern,
-- "GD%", or one code) brought up to date: the shared movements waiting for
-- this branch first, then every pair set to its ledger sum. Repairs stock
-- rows that something wrote around the ledger. All items ('%') only from
-- HitungStockGD.
CREATE OR REPLACE PROCEDURE HitungPosisiStock(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10))
MODIFIES SQL DATA
BEGIN
  DECLARE vPesan VARCHAR(250);
  DECLARE vSemua INT DEFAULT IFNULL(@stk_hitung_semua, 0) = 1;
  IF IFNULL(pKodeBrg, '') = '' OR (INSTR(pKodeBrg, '%') > 0 AND NOT vSemua) THEN
    SET vPesan = CONCAT('HitungPosisiStock: kode barang ''', IFNULL(pKodeBrg, ''),
                        ''' tidak dapat dihitung, isi satu kode barang ..!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  CALL TerapkanAntrianStock();
  CALL stk_HitungPasangan(pKodeBrg, vSemua, IFNULL(NULLIF(pKodeGd, ''), '%'));
END$$

-- The stock of every item listed in the session's temporary table
-- tmp_hitung_posisi (KodeBrg) in the warehouses matching pKodeGd, as
-- HitungPosisiStock sets each one's, in one pass over their ledger rows: the
-- recount of a stock position's items. The shared movements waiting for
-- this branch go first.
CREATE OR REPLACE PROCEDURE HitungPosisiStockDaftar(pKodeGd VARCHAR(10))
MODIFIES SQL DATA
BEGIN
  DECLARE vGd VARCHAR(10) DEFAULT IFNULL(NULLIF(pKodeGd, ''), '%');
  DECLARE vPola VARCHAR(20);
  DECLARE vPesan VARCHAR(250);
  -- The codes HitungPosisiStock refuses are refused here too, before anything is written.
  SET vPola = (SELECT KodeBrg FROM tmp_hitung_posisi WHERE KodeBrg = '' OR INSTR(KodeBrg, '%') > 0
                ORDER BY KodeBrg LIMIT 1);
  IF vPola IS NOT NULL THEN
    SET vPesan = CONCAT('HitungPosisiStock: kode barang ''', vPola, ''' tidak dapat dihitung, isi satu kode barang ..!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
  CALL TerapkanAntrianStock();

  IF (SELECT COUNT(*) FROM tmp_hitung_posisi) > 10000 THEN
    -- A long list (a whole warehouse): the ledger is summed once in the
    -- order of its (KodeBrg, KodeGD) index and the list joined to the sums.
    -- Looked up item by item, the server reads the whole ledger in table
    -- order and groups it in a temporary table, four times as long.
    DROP TEMPORARY TABLE IF EXISTS tmp_hitung_jumlah;
    CREATE TEMPORARY TABLE tmp_hitung_jumlah (KEY ix_hitung_jumlah (KodeBrg, KodeGD)) ENGINE=MEMORY
      SELECT k.KodeBrg, k.KodeGD, SUM(k.Debet - k.Kredit) AS Jumlah
        FROM tr_kartustock_new k WHERE k.KodeGD LIKE vGd GROUP BY k.KodeBrg, k.KodeGD;

    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
    SELECT j.KodeBrg, j.KodeGD, (SELECT LEFT(b.NamaBrg, 100) FROM tm_barang b WHERE b.KodeBrg = j.KodeBrg LIMIT 1),
           j.Jumlah
      FROM tmp_hitung_jumlah j JOIN tmp_hitung_posisi t ON t.KodeBrg = j.KodeBrg
     ORDER BY j.KodeBrg, j.KodeGD
    ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir);

    UPDATE tm_stockbrg s JOIN tmp_hitung_posisi t ON t.KodeBrg = s.KodeBrg
      LEFT JOIN tmp_hitung_jumlah j ON j.KodeBrg = s.KodeBrg AND j.KodeGD = s.KodeGd
       SET s.StockAkhir = 0
     WHERE s.KodeGd LIKE vGd
       AND IFNULL(s.StockAkhir, 0) <> 0
       AND j.KodeBrg IS NULL;
    DROP TEMPORARY TABLE tmp_hitung_jumlah;
  ELSE
    INSERT INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
    SELECT k.KodeBrg, k.KodeGD, (SELECT LEFT(b.NamaBrg, 100) FROM tm_barang b WHERE b.KodeBrg = k.KodeBrg LIMIT 1),
           SUM(k.Debet - k.Kredit)
      FROM tmp_hitung_posisi t JOIN tr_kartustock_new k ON k.KodeBrg = t.KodeBrg
     WHERE k.KodeGD LIKE vGd
     GROUP BY k.KodeBrg, k.KodeGD ORDER BY k.KodeBrg, k.KodeGD
    ON DUPLICATE KEY UPDATE StockAkhir = VALUES(StockAkhir);

    UPDATE tm_stockbrg s JOIN tmp_hitung_posisi t ON t.KodeBrg = s.KodeBrg SET s.StockAkhir = 0
     WHERE s.KodeGd LIKE vGd
       AND IFNULL(s.StockAkhir, 0) <> 0
       AND NOT EXISTS (SELECT 1 FROM tr_kartustock_new k WHERE k.KodeBrg = s.KodeBrg AND k.KodeGD = s.KodeGd);
  END IF;

  IF INSTR(vGd, '%') = 0 AND INSTR(vGd, '_') = 0 THEN
    INSERT IGNORE INTO tm_stockbrg (KodeBrg, KodeGd, NamaBrg, StockAkhir)
    SELECT b.KodeBrg, vGd, LEFT(b.NamaBrg, 100), 0 FROM tmp_hitung_posisi t JOIN tm_barang b ON b.KodeBrg = t.KodeBrg;
  END IF;

  UPDATE tm_stockbrg s JOIN tmp_hitung_posisi t ON t.KodeBrg = s.KodeBrg LEFT JOIN tm_barang b ON b.KodeBrg = s.KodeBrg
     SET s.Stock0 = IFNULL(s.StockAkhir, 0),
         s.Stock1 = IF(IFNULL(b.Konv1, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv1, 4)),
         s.Stock2 = IF(IFNULL(b.Konv2, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv2, 4)),
         s.Stock3 = IF(IFNULL(b.Konv3, 0) = 0, 0, ROUND(IFNULL(s.StockAkhir, 0) / b.Konv3, 4))
   WHERE s.KodeGd LIKE vGd;
END$$

-- The stock of the second database (run there): the ledger of every
-- purchase and invoice copied into it is posted again from the documents,
-- then every item's stock in the warehouses matching pKodeGd is recounted.
CREATE OR REPLACE PROCEDURE HitungStockGD(pKodeGd VARCHAR(10))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vJenis VARCHAR(20);
  DECLARE vNo VARCHAR(20);
  DECLARE cDokumen CURSOR FOR
    SELECT 'tr_beli_d', NoBeli FROM tr_beli_m UNION SELECT 'tr_jual_d', NoJual FROM tr_jual_m ORDER BY 1, 2;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    SET @stk_hitung_semua = NULL;
    RESIGNAL;
  END;
  OPEN cDokumen;
  dokumen: LOOP
    FETCH cDokumen INTO vJenis, vNo;
    IF vSelesai THEN LEAVE dokumen; END IF;
    CALL stk_SinkronDokumen(vJenis, NULL, vNo);
  END LOOP;
  CLOSE cDokumen;
  SET @stk_hitung_semua = 1;
  CALL HitungPosisiStock('%', pKodeGd);
  SET @stk_hitung_semua = NULL;
END$$

-- This session's own tr_kartuStock, empty: made on the session's first
-- card, emptied on every later one. The card form clears its card with it
-- before a replay, so that nothing, on a read-only server neither, writes
-- the permanent table of that name.
CREATE OR REPLACE PROCEDURE stk_KartuStockKosong()
MODIFIES SQL DATA
BEGIN
  -- the columns of tr_kartuStock_dasar; Aria: written once, read once, no
  -- transaction needed
  CREATE TEMPORARY TABLE IF NOT EXISTS tr_kartuStock (
    Urut          INT           NOT NULL AUTO_INCREMENT,
    KodeGD        VARCHAR(10)   NULL,
    TglTransaksi  DATE          NULL,
    Keterangan    VARCHAR(150)  NULL,
    NoBukti       VARCHAR(30)   NULL,
    Debet         DECIMAL(19,4) NULL DEFAULT 0,
    Kredit        DECIMAL(19,4) NULL DEFAULT 0,
    SaldoStock    DECIMAL(19,4) NULL DEFAULT 0,
    HargaAVG      DECIMAL(19,4) NULL DEFAULT 0,
    TotalHargaAVG DECIMAL(19,4) NULL DEFAULT 0,
    PRIMARY KEY (Urut)
  ) ENGINE=Aria TRANSACTIONAL=0 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  DELETE FROM tr_kartuStock;
END$$

-- The average-cost card of one item: every ledger row up to pSampai in the
-- order Tanggal, TanggalEntry, ID, with the running stock and the moving
-- average after the row, replayed from zero with the rule of stk_Biaya.
-- pKodeGd NULL: all warehouses; else only that warehouse's rows are shown
-- and counted in SaldoStock, while the average (kept per item) still takes
-- every row. The card goes into this session's own tr_kartuStock, a
-- temporary table over the permanent one, which the caller then reads
-- whole. The replay is one recursive query over the numbered rows (a row
-- by row loop takes several times as long on a long card).
CREATE OR REPLACE PROCEDURE stk_KartuStock(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pSampai DATE)
MODIFIES SQL DATA
BEGIN
  CALL stk_KartuStockKosong();
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_stk_kartu (
    rn INT NOT NULL, KodeGD VARCHAR(10), Tanggal DATE, Ket VARCHAR(150), Bukti VARCHAR(30),
    Debet DECIMAL(19,4), Kredit DECIMAL(19,4), Harga DECIMAL(19,4), Saldo DECIMAL(19,4), PRIMARY KEY (rn)
  ) ENGINE=Aria TRANSACTIONAL=0 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  DELETE FROM tmp_stk_kartu;

  INSERT INTO tmp_stk_kartu (rn, KodeGD, Tanggal, Ket, Bukti, Debet, Kredit, Harga, Saldo)
  SELECT ROW_NUMBER() OVER (ORDER BY Tanggal, TanggalEntry, ID), KodeGD, Tanggal, LEFT(Keterangan, 150),
         CONCAT(TransID, '-', NoTrans), Debet, Kredit, HargaSatuan,
         SUM(IF(pKodeGd IS NULL OR KodeGD = pKodeGd, Debet - Kredit, 0)) OVER (ORDER BY Tanggal, TanggalEntry, ID)
    FROM tr_kartustock_new
   WHERE KodeBrg = pKodeBrg AND (pSampai IS NULL OR Tanggal <= pSampai);

  -- r: after row rn, the item's stock q and average a
  SET STATEMENT max_recursive_iterations = 4294967295 FOR
  INSERT INTO tr_kartuStock (KodeGD, TglTransaksi, Keterangan, NoBukti, Debet, Kredit, SaldoStock, HargaAVG,
                             TotalHargaAVG)
  SELECT t.KodeGD, t.Tanggal, t.Ket, t.Bukti, t.Debet, t.Kredit, t.Saldo, x.a, ROUND(t.Saldo * x.a, 4)
    FROM tmp_stk_kartu t
    JOIN (
      WITH RECURSIVE r (rn, q, a) AS (
        SELECT 0, CAST(0 AS DECIMAL(19,4)), CAST(0 AS DECIMAL(19,4))
        UNION ALL
        SELECT t.rn, r.q + t.Debet - t.Kredit, stk_RataLangkah(r.q, r.a, t.Debet, t.Kredit, t.Harga)
          FROM r JOIN tmp_stk_kartu t ON t.rn = r.rn + 1
      )
      SELECT rn, a FROM r
    ) x ON x.rn = t.rn
   WHERE pKodeGd IS NULL OR t.KodeGD = pKodeGd
   ORDER BY t.rn;
  DELETE FROM tmp_stk_kartu;
END$$

-- The card of an item over all warehouses; the first date is not used (the
-- card always starts at the first movement), the second bounds it.
CREATE OR REPLACE PROCEDURE tr_kartuStock(pKodeBrg VARCHAR(20), pDari DATE, pSampai DATE)
MODIFIES SQL DATA
BEGIN
  CALL stk_KartuStock(pKodeBrg, NULL, pSampai);
END$$

CREATE OR REPLACE PROCEDURE tr_kartuStockGD(pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pDari DATE, pSampai DATE)
MODIFIES SQL DATA
BEGIN
  CALL stk_KartuStock(pKodeBrg, IFNULL(pKodeGd, ''), pSampai);
END$$

-- Buffer stock of every active "Inventory" item from its issues of the last
-- 90 days (retail, wholesale and kit sales less their returns; cancelled
-- documents count nothing): d = the mean issued per day, s = the standard deviation of the
-- 90 daily figures, L = the lead time in days (tm_setupall "Buffer" /
-- "LeadTime", 7 without it), z = 1.645 for level 95, 0.842 for 80, 1.282
-- otherwise. SafetyStock = CEIL(z x s x sqrt(L)), ROP = CEIL(d x L) +
-- SafetyStock; "Fast Moving" with issues on 30 days or more, "Slow Moving"
-- on 1 to 29, "Tidak Bergerak" on none. tr_bufferstock is filled anew.
CREATE OR REPLACE PROCEDURE CalculateStockBufferZSL(pLevel INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vZ DOUBLE DEFAULT CASE pLevel WHEN 95 THEN 1.645 WHEN 80 THEN 0.842 ELSE 1.282 END;
  DECLARE vLead DOUBLE DEFAULT 7;
  DECLARE vDari DATE DEFAULT DATE_SUB(CURDATE(), INTERVAL 89 DAY);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT IF(IFNULL(NilaiNum, 0) > 0, NilaiNum, 7) INTO vLead FROM tm_setupall
   WHERE Groups = 'Buffer' AND SubGroups = 'LeadTime' LIMIT 1;

  DELETE FROM tr_bufferstock;
  INSERT INTO tr_bufferstock (KodeBrg, SafetyStock, ROP, JenisBuffer, RataHarian, TglHitung)
  SELECT b.KodeBrg,
         CEIL(ROUND(vZ * s.Sigma * SQRT(vLead), 6)),
         CEIL(ROUND(s.Rata * vLead, 6)) + CEIL(ROUND(vZ * s.Sigma * SQRT(vLead), 6)),
         CASE WHEN s.Hari >= 30 THEN 'Fast Moving' WHEN s.Hari >= 1 THEN 'Slow Moving' ELSE 'Tidak Bergerak' END,
         s.Rata, NOW()
    FROM tm_barang b
    JOIN (SELECT b2.KodeBrg, IFNULL(SUM(h.Keluar), 0) / 90 AS Rata,
                 SQRT(GREATEST(IFNULL(SUM(h.Keluar * h.Keluar), 0) / 90 - POW(IFNULL(SUM(h.Keluar), 0) / 90, 2), 0)) AS Sigma,
                 COUNT(h.Keluar) AS Hari
            FROM tm_barang b2
            LEFT JOIN (SELECT k.KodeBrg, k.Tanggal, SUM(k.Kredit - k.Debet) AS Keluar FROM tr_kartustock_new k
                        WHERE k.Tanggal BETWEEN vDari AND CURDATE() AND k.Batal = 0
                          AND k.KodeMutasi IN ('K4', 'K6', 'K8', 'D5', 'D7', 'D9')
                          AND NOT EXISTS (SELECT 1 FROM tr_kartustock_new x
                                           WHERE x.Sumber = k.Sumber AND x.NoTrans = k.NoTrans
                                             AND x.NoItemTrans = k.NoItemTrans AND x.TransID = k.TransID AND x.Batal = 1)
                        GROUP BY k.KodeBrg, k.Tanggal HAVING SUM(k.Kredit - k.Debet) > 0) h ON h.KodeBrg = b2.KodeBrg
           GROUP BY b2.KodeBrg) s ON s.KodeBrg = b.KodeBrg
   WHERE IFNULL(b.Aktif, 'Y') IN ('Y', 'Ya') AND b.JenisBrg = 'Inventory';
END$$

DELIMITER ;
