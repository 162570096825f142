SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- Refuses a document date that lies in a closed posting period: on or before
-- the latest TglPosting of the active rows of tm_posting, or on or before the
-- latest TglPostingKeuangan of any row. Every document that moves stock or
-- writes a journal calls it with its date before it saves, changes or
-- deletes anything, so the refusal rolls the whole document back.
-- The date comes as 'yyyy-mm-dd' text (a date-time text is cut to its date).
-- A NULL, empty or zero date, or a text that is no date, is refused: a check
-- that cannot read its date must not let the document through.
CREATE OR REPLACE PROCEDURE CekTglPosting(pTanggal VARCHAR(40))
READS SQL DATA
BEGIN
  DECLARE vTeks VARCHAR(40) DEFAULT TRIM(IFNULL(pTanggal, ''));
  DECLARE vTgl DATE DEFAULT NULL;
  DECLARE vTutup DATE DEFAULT NULL;
  DECLARE vKeuangan DATE DEFAULT NULL;
  DECLARE vPesan VARCHAR(250);

  IF vTeks = '' OR LEFT(vTeks, 10) = '0000-00-00' THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = 'Tanggal Transaksi Kosong, Transaksi Tidak Dapat Disimpan atau Dihapus ..!';
  END IF;
  IF vTeks REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}([ T:]|$)' THEN
    SET vTgl = CAST(LEFT(vTeks, 10) AS DATE);
  END IF;
  IF vTgl IS NULL THEN
    SET vPesan = CONCAT('Tanggal ', vTeks, ' Tidak Dikenal, Transaksi Tidak Dapat Disimpan atau Dihapus ..!');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;

  SELECT MAX(TglPosting) INTO vTutup FROM tm_posting WHERE Aktif = 'Ya';
  SELECT MAX(TglPostingKeuangan) INTO vKeuangan FROM tm_posting;
  IF vKeuangan IS NOT NULL AND (vTutup IS NULL OR vKeuangan > vTutup) THEN
    SET vTutup = vKeuangan;
  END IF;

  IF vTutup IS NOT NULL AND vTutup > '0000-00-00' AND vTgl <= vTutup THEN
    SET vPesan = CONCAT('Tanggal ', DATE_FORMAT(vTgl, '%d-%m-%Y'),
                        ' berada dalam periode yang sudah diposting (s/d ', DATE_FORMAT(vTutup, '%d-%m-%Y'),
                        '). Transaksi tidak dapat disimpan atau dihapus.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- Stops the caller's batch with pPesan when pKondisi is true. A NULL
-- condition is not true and raises nothing (an invoice without payments,
-- whose paid amount sums to NULL, is never refused by it).
CREATE OR REPLACE PROCEDURE ShowError(pPesan VARCHAR(250), pKondisi INT)
NO SQL
BEGIN
  DECLARE vPesan VARCHAR(250) DEFAULT IFNULL(pPesan, '');
  IF pKondisi THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

DELIMITER ;
