SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Office inventory (tr_inventaris_m / tr_inventaris_d): first-in first-out
-- remainders of the receipt lines.
--
-- SisaFifo of a receipt line is the part of its quantity that no issue has
-- taken yet. The issues of an item, in date and number order, take from the
-- receipts the entry form prices them from: receipt lines of the same item
-- with a price whose vehicle code, document number or inventory code is one
-- the issue line gives (an issue line giving none of the three takes from
-- every receipt line of its item), oldest receipt number first. An issue larger than what
-- those receipts hold leaves them at 0.
--
-- The recount writes the line table, which a trigger of that table cannot
-- do; the line triggers flag the item in tb_fifo_kotor instead, and the
-- recount runs from the program after a save (HitungFifoInventaris), from
-- the event ev_HitungFifoInventaris (HitungFifoLatar), and from
-- HitungFifoKotor.
--
-- The recount is incremental. tb_fifo_ambil keeps what each issue line took
-- from each receipt line; the flag keeps the first place in the issue order
-- (FifoPosisi: date, number, line) that a change can alter: a changed issue
-- line's own place, old or new; for a changed receipt line, the first issue
-- that took from it or from a later receipt, or that found too little. The
-- issues before that place took the same parts as before, so the recount
-- gives back what the later ones took and takes again from there on. An
-- item with issues before that place but nothing in tb_fifo_ambil (lines
-- written before it existed) is recounted from its first issue, and so is
-- a flag of ''.

DELIMITER $$

CREATE OR REPLACE FUNCTION FifoPosisi(pTgl DATE, pNo VARCHAR(12), pItem INT) RETURNS VARCHAR(30)
DETERMINISTIC
RETURN CONCAT(IFNULL(DATE_FORMAT(pTgl, '%Y%m%d'), '00000000'), RPAD(IFNULL(pNo, ''), 12, ' '),
              LPAD(IFNULL(pItem, 0), 10, '0'))$$

-- Flags the item of a line for a recount from the first issue the line can
-- change (pLama: the line as it was, before an update or delete).
CREATE OR REPLACE PROCEDURE TandaiFifo(pTipe VARCHAR(6), pNo VARCHAR(12), pItem INT, pKodeBrg VARCHAR(20),
                                       pJml DOUBLE, pLama INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vDari VARCHAR(30) DEFAULT NULL;
  IF IFNULL(pKodeBrg, '') <> '' THEN
    IF pTipe = 'Keluar' THEN
      IF pLama THEN
        SELECT MIN(PosKeluar) INTO vDari FROM tb_fifo_ambil
         WHERE NoKeluar = pNo AND ItemKeluar = pItem AND KodeBrg = pKodeBrg;
      END IF;
      IF vDari IS NULL AND IFNULL(pJml, 0) > 0 THEN
        SELECT MIN(FifoPosisi(TglTransaksi, pNo, pItem)) INTO vDari FROM tr_inventaris_m
         WHERE NoTransaksi = pNo AND Tipe = 'Keluar';
        SET vDari = IFNULL(vDari, '');
      END IF;
    ELSEIF pTipe = 'Masuk' THEN
      SELECT MIN(PosKeluar) INTO vDari FROM tb_fifo_ambil
       WHERE KodeBrg = pKodeBrg AND (NoMasuk = '' OR NoMasuk > pNo OR (NoMasuk = pNo AND ItemMasuk >= pItem));
    END IF;
    IF vDari IS NOT NULL THEN
      INSERT INTO tb_fifo_kotor (KodeBrg, Dari) VALUES (pKodeBrg, vDari)
        ON DUPLICATE KEY UPDATE Dari = LEAST(Dari, VALUES(Dari));
    END IF;
  END IF;
END$$

-- The recount of one item, in the caller's transaction; a caller without
-- one (autocommit) gets one, which begins by locking the item's flag, so that
-- no other recount of the item runs between its statements.
CREATE OR REPLACE PROCEDURE HitungFifoInventaris(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSendiri INT DEFAULT 0;
  DECLARE vUlang INT DEFAULT 0;
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vDari VARCHAR(30) DEFAULT NULL;
  DECLARE vJml DOUBLE;
  DECLARE vKendaraan, vInventaris VARCHAR(50);
  DECLARE vSurat VARCHAR(100);
  DECLARE vNoK VARCHAR(12);
  DECLARE vItemK INT;
  DECLARE vPos VARCHAR(30);
  DECLARE vTrans VARCHAR(12);
  DECLARE vItem INT;
  DECLARE vSisa DOUBLE;
  DECLARE vAmbil DOUBLE;
  DECLARE cKeluar CURSOR FOR
    SELECT IFNULL(d.Jml, 0), TRIM(IFNULL(d.KodeKendaraan, '')), TRIM(IFNULL(d.NomorSurat, '')),
           TRIM(IFNULL(d.KodeInventaris, '')),
           d.NoTransaksi, d.NoItem, FifoPosisi(m.TglTransaksi, d.NoTransaksi, d.NoItem) AS Pos
      FROM tr_inventaris_d d LEFT JOIN tr_inventaris_m m ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi
     WHERE d.KodeBrg = pKodeBrg AND d.TipeTransaksi = 'Keluar' AND IFNULL(d.Jml, 0) > 0
       AND FifoPosisi(m.TglTransaksi, d.NoTransaksi, d.NoItem) >= vDari
     ORDER BY Pos;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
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
    SELECT Dari INTO vDari FROM tb_fifo_kotor WHERE KodeBrg = pKodeBrg FOR UPDATE;
  ELSE
    SELECT Dari INTO vDari FROM tb_fifo_kotor WHERE KodeBrg = pKodeBrg;
  END IF;
  SET vSelesai = 0;
  -- issues before the flagged place that took nothing recorded: lines
  -- written before tb_fifo_ambil kept the takings. A SELECT, not an IF on
  -- subqueries: the server reads the tables of a condition's subqueries
  -- under shared locks, and the recount takes no lock on the headers and
  -- lines that a save holds.
  SELECT NOT EXISTS (SELECT 1 FROM tb_fifo_ambil WHERE KodeBrg = pKodeBrg LIMIT 1)
         AND EXISTS (SELECT 1 FROM tr_inventaris_d d
                       LEFT JOIN tr_inventaris_m m ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi
                      WHERE d.KodeBrg = pKodeBrg AND d.TipeTransaksi = 'Keluar' AND IFNULL(d.Jml, 0) > 0
                        AND (vDari IS NULL OR FifoPosisi(m.TglTransaksi, d.NoTransaksi, d.NoItem) < vDari) LIMIT 1)
    INTO vUlang;
  IF vUlang THEN
    SET vDari = '';
  END IF;

  IF vDari = '' THEN
    DELETE FROM tb_fifo_ambil WHERE KodeBrg = pKodeBrg;
    UPDATE tr_inventaris_d SET SisaFifo = IF(TipeTransaksi = 'Masuk', IFNULL(Jml, 0), 0)
     WHERE KodeBrg = pKodeBrg ORDER BY TipeTransaksi, NoTransaksi, NoItem;
  ELSEIF vDari IS NOT NULL THEN
    -- what the issues from vDari on took goes back to its receipts: each
    -- receipt keeps what the other takings of its item hold
    UPDATE tr_inventaris_d d
      JOIN (SELECT DISTINCT NoMasuk, ItemMasuk FROM tb_fifo_ambil
             WHERE KodeBrg = pKodeBrg AND PosKeluar >= vDari AND NoMasuk <> '') x
        ON d.TipeTransaksi = 'Masuk' AND d.NoTransaksi = x.NoMasuk AND d.NoItem = x.ItemMasuk
       SET d.SisaFifo = IFNULL(d.Jml, 0)
           - IFNULL((SELECT SUM(a.Jml) FROM tb_fifo_ambil a
                      WHERE a.KodeBrg = d.KodeBrg AND a.NoMasuk = d.NoTransaksi AND a.ItemMasuk = d.NoItem
                        AND NOT (a.KodeBrg = pKodeBrg AND a.PosKeluar >= vDari)), 0);
    DELETE FROM tb_fifo_ambil WHERE KodeBrg = pKodeBrg AND PosKeluar >= vDari;
  END IF;

  IF vDari IS NOT NULL THEN
    OPEN cKeluar;
    keluar: LOOP
      FETCH cKeluar INTO vJml, vKendaraan, vSurat, vInventaris, vNoK, vItemK, vPos;
      IF vSelesai = 1 THEN LEAVE keluar; END IF;
      ambil: WHILE vJml > 0 DO
        SET vTrans = NULL;
        SELECT NoTransaksi, NoItem, SisaFifo INTO vTrans, vItem, vSisa FROM tr_inventaris_d
         WHERE KodeBrg = pKodeBrg AND TipeTransaksi = 'Masuk' AND IFNULL(Harga, 0) <> 0 AND SisaFifo > 0
           AND ((vKendaraan = '' AND vSurat = '' AND vInventaris = '')
                OR (vKendaraan <> '' AND KodeKendaraan = vKendaraan) OR (vSurat <> '' AND NomorSurat = vSurat)
                OR (vInventaris <> '' AND KodeInventaris = vInventaris))
         ORDER BY NoTransaksi, NoItem LIMIT 1;
        IF vTrans IS NULL THEN
          SET vSelesai = 0;
          INSERT INTO tb_fifo_ambil (KodeBrg, PosKeluar, NoKeluar, ItemKeluar, NoMasuk, ItemMasuk, Jml)
          VALUES (pKodeBrg, vPos, vNoK, vItemK, '', 0, vJml);
          LEAVE ambil;
        END IF;
        SET vAmbil = LEAST(vJml, vSisa);
        UPDATE tr_inventaris_d SET SisaFifo = SisaFifo - vAmbil
         WHERE TipeTransaksi = 'Masuk' AND NoTransaksi = vTrans AND NoItem = vItem;
        INSERT INTO tb_fifo_ambil (KodeBrg, PosKeluar, NoKeluar, ItemKeluar, NoMasuk, ItemMasuk, Jml)
        VALUES (pKodeBrg, vPos, vNoK, vItemK, vTrans, vItem, vAmbil);
        SET vJml = vJml - vAmbil;
      END WHILE;
    END LOOP;
    CLOSE cKeluar;
  END IF;
  DELETE FROM tb_fifo_kotor WHERE KodeBrg = pKodeBrg;
  IF vSendiri THEN
    COMMIT;
  END IF;
END$$

-- The item recounted from its first issue on, whatever was flagged.
CREATE OR REPLACE PROCEDURE HitungFifoInventarisUlang(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  INSERT INTO tb_fifo_kotor (KodeBrg, Dari) VALUES (pKodeBrg, '') ON DUPLICATE KEY UPDATE Dari = '';
  CALL HitungFifoInventaris(pKodeBrg);
END$$

-- The recount of every flagged item.
CREATE OR REPLACE PROCEDURE HitungFifoKotor()
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE cKotor CURSOR FOR SELECT KodeBrg FROM tmp_fifo_kotor ORDER BY KodeBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  -- Every item may be flagged: a table of its own for the call, dropped at
  -- its end (an InnoDB temporary table that is only emptied keeps every
  -- deleted row, since purge never visits temporary tables).
  DROP TEMPORARY TABLE IF EXISTS tmp_fifo_kotor;
  CREATE TEMPORARY TABLE tmp_fifo_kotor (KodeBrg VARCHAR(20) PRIMARY KEY) ENGINE=InnoDB;
  INSERT INTO tmp_fifo_kotor SELECT KodeBrg FROM tb_fifo_kotor;
  OPEN cKotor;
  baca: LOOP
    FETCH cKotor INTO vKodeBrg;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    CALL HitungFifoInventaris(vKodeBrg);
    SET vSelesai = 0;
  END LOOP;
  CLOSE cKotor;
  DROP TEMPORARY TABLE tmp_fifo_kotor;
END$$

-- The event's recount of every flagged item, each in a transaction of its
-- own, which gives way to everyone else. Writers of lines and headers lock
-- their rows first and flag the item last (the triggers); a recount goes the
-- other way round, so a recount that waited could deadlock with a save and
-- take it down as the victim. This one never waits for a lock: an item that
-- someone is writing fails at once, is rolled back and keeps its flag for the
-- next run; whoever waits for the recount's rows waits one item's recount at
-- most. Its caller's session runs at READ COMMITTED, so that the list and
-- each item are read as committed at that moment without locking what they
-- read, and with innodb_lock_wait_timeout 0, so that a lock someone else
-- holds fails at once (the event sets both).
CREATE OR REPLACE PROCEDURE HitungFifoLatar()
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vAda INT;
  DECLARE cKotor CURSOR FOR SELECT KodeBrg FROM tmp_fifo_latar ORDER BY KodeBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  DROP TEMPORARY TABLE IF EXISTS tmp_fifo_latar;
  CREATE TEMPORARY TABLE tmp_fifo_latar (KodeBrg VARCHAR(20) PRIMARY KEY) ENGINE=InnoDB;
  INSERT INTO tmp_fifo_latar SELECT KodeBrg FROM tb_fifo_kotor;
  OPEN cKotor;
  baca: LOOP
    FETCH cKotor INTO vKodeBrg;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    BEGIN
      DECLARE EXIT HANDLER FOR SQLEXCEPTION ROLLBACK;
      START TRANSACTION;
      SELECT COUNT(*) INTO vAda FROM tb_fifo_kotor WHERE KodeBrg = vKodeBrg FOR UPDATE;
      IF vAda THEN
        CALL HitungFifoInventaris(vKodeBrg);
      END IF;
      COMMIT;
    END;
    SET vSelesai = 0;
  END LOOP;
  CLOSE cKotor;
  DROP TEMPORARY TABLE tmp_fifo_latar;
END$$

DELIMITER ;
