SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Office inventory (tr_inventaris_m / tr_inventaris_d): first-in first-out
-- remainders of the receipt lines.
--
-- SisaFifo of a receipt line is the part of its quantity that no issue has
-- taken yet. The issues of an item, in date and number order, take from the
-- receipts the entry form prices them from: receipt lines of the same item
-- with a price, sharing the vehicle code, the document number or the
-- inventory code with the issue line (a missing value counts as empty on
-- both sides), oldest receipt number first. An issue larger than what
-- those receipts hold leaves them at 0.
--
-- The recount writes the line table, which a trigger of that table cannot
-- do; the line triggers flag the item in tb_fifo_kotor instead, and the
-- recount runs from the program after a save (HitungFifoInventaris), from
-- the event ev_HitungFifoInventaris, and from HitungFifoKotor.

DELIMITER $$

CREATE OR REPLACE PROCEDURE HitungFifoInventaris(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vJml DOUBLE;
  DECLARE vKendaraan, vInventaris VARCHAR(50);
  DECLARE vSurat VARCHAR(100);
  DECLARE vTrans VARCHAR(12);
  DECLARE vItem INT;
  DECLARE vSisa DOUBLE;
  DECLARE vAmbil DOUBLE;
  DECLARE cKeluar CURSOR FOR
    SELECT IFNULL(d.Jml, 0), IFNULL(d.KodeKendaraan, ''), IFNULL(d.NomorSurat, ''), IFNULL(d.KodeInventaris, '')
      FROM tr_inventaris_d d LEFT JOIN tr_inventaris_m m ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi
     WHERE d.KodeBrg = pKodeBrg AND d.TipeTransaksi = 'Keluar' AND IFNULL(d.Jml, 0) > 0
     ORDER BY m.TglTransaksi, d.NoTransaksi, d.NoItem;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  UPDATE tr_inventaris_d SET SisaFifo = IF(TipeTransaksi = 'Masuk', IFNULL(Jml, 0), 0)
   WHERE KodeBrg = pKodeBrg ORDER BY TipeTransaksi, NoTransaksi, NoItem;
  OPEN cKeluar;
  keluar: LOOP
    FETCH cKeluar INTO vJml, vKendaraan, vSurat, vInventaris;
    IF vSelesai = 1 THEN LEAVE keluar; END IF;
    ambil: WHILE vJml > 0 DO
      SET vTrans = NULL;
      SELECT NoTransaksi, NoItem, SisaFifo INTO vTrans, vItem, vSisa FROM tr_inventaris_d
       WHERE KodeBrg = pKodeBrg AND TipeTransaksi = 'Masuk' AND IFNULL(Harga, 0) <> 0 AND SisaFifo > 0
         AND (IFNULL(KodeKendaraan, '') = vKendaraan OR IFNULL(NomorSurat, '') = vSurat
              OR IFNULL(KodeInventaris, '') = vInventaris)
       ORDER BY NoTransaksi, NoItem LIMIT 1;
      IF vTrans IS NULL THEN
        SET vSelesai = 0;
        LEAVE ambil;
      END IF;
      SET vAmbil = LEAST(vJml, vSisa);
      UPDATE tr_inventaris_d SET SisaFifo = SisaFifo - vAmbil
       WHERE TipeTransaksi = 'Masuk' AND NoTransaksi = vTrans AND NoItem = vItem;
      SET vJml = vJml - vAmbil;
    END WHILE;
  END LOOP;
  CLOSE cKeluar;
  DELETE FROM tb_fifo_kotor WHERE KodeBrg = pKodeBrg;
END$$

-- The recount of every flagged item.
CREATE OR REPLACE PROCEDURE HitungFifoKotor()
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE cKotor CURSOR FOR SELECT KodeBrg FROM tmp_fifo_kotor ORDER BY KodeBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_fifo_kotor (KodeBrg VARCHAR(20) PRIMARY KEY) ENGINE=InnoDB;
  DELETE FROM tmp_fifo_kotor;
  INSERT INTO tmp_fifo_kotor SELECT KodeBrg FROM tb_fifo_kotor;
  OPEN cKotor;
  baca: LOOP
    FETCH cKotor INTO vKodeBrg;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    CALL HitungFifoInventaris(vKodeBrg);
    SET vSelesai = 0;
  END LOOP;
  CLOSE cKotor;
  DELETE FROM tmp_fifo_kotor;
END$$

DELIMITER ;
