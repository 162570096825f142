SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- 1 for a date no document of the books can carry: before 1900 or after
-- 2100 (a year 9999 typed for 2024, a year 24 for 2024). The zero date and
-- NULL pass: the Parts store them on purpose (an unvalidated journal, an
-- empty date the callers refuse themselves).
CREATE OR REPLACE FUNCTION cfg_TanggalDiLuarBatas(pTanggal DATE) RETURNS INT
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(pTanggal IS NOT NULL AND pTanggal > '0000-00-00'
            AND (pTanggal < '1900-01-01' OR pTanggal > '2100-12-31'), 1, 0);
END$$

-- Refuses a document date that lies in a closed posting period: on or before
-- the latest TglPosting of the active rows of tm_posting, or on or before the
-- latest TglPostingKeuangan of any row. Every document that moves stock or
-- writes a journal calls it with its date before it saves, changes or
-- deletes anything, so the refusal rolls the whole document back.
-- The date comes as 'yyyy-mm-dd' text (a date-time text is cut to its date).
-- A NULL, empty or zero date, or a text that is no date, is refused: a check
-- that cannot read its date must not let the document through; so is a date
-- outside the years the books carry (cfg_TanggalDiLuarBatas).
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
  IF cfg_TanggalDiLuarBatas(vTgl) THEN
    SET vPesan = CONCAT('Tanggal ', DATE_FORMAT(vTgl, '%d-%m-%Y'),
                        ' Di Luar Batas, Transaksi Tidak Dapat Disimpan atau Dihapus ..!');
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

-- CekTglPosting with the date a document is stored under, read from its
-- header table (pTabel, one of the list below) by its number, so that an
-- edit or delete cannot take a document out of a closed period by sending
-- another date. A document not stored yet (a new one), or stored without a
-- date, has no period to keep.
CREATE OR REPLACE PROCEDURE jrn_CekTglPostingDokumen(pTabel VARCHAR(30), pNo VARCHAR(20))
READS SQL DATA
BEGIN
  DECLARE vTgl DATETIME DEFAULT NULL;
  DECLARE vPesan VARCHAR(250);
  CASE LOWER(IFNULL(pTabel, ''))
    WHEN 'tr_jual_m' THEN SELECT MAX(TglJual) INTO vTgl FROM tr_jual_m WHERE NoJual = pNo;
    WHEN 'tr_retjual_m' THEN SELECT MAX(TglRetJ) INTO vTgl FROM tr_retjual_m WHERE NoRetJ = pNo;
    WHEN 'tr_bayarjual_m' THEN SELECT MAX(TglBayarJ) INTO vTgl FROM tr_bayarjual_m WHERE NoBayarJ = pNo;
    WHEN 'tr_beli_m' THEN SELECT MAX(TglBeli) INTO vTgl FROM tr_beli_m WHERE NoBeli = pNo;
    WHEN 'tr_retbeli_m' THEN SELECT MAX(TglRetB) INTO vTgl FROM tr_retbeli_m WHERE NoRetB = pNo;
    WHEN 'tr_bayarbeli_m' THEN SELECT MAX(TglBayarB) INTO vTgl FROM tr_bayarbeli_m WHERE NoBayarB = pNo;
    WHEN 'tr_koreksistc_m' THEN SELECT MAX(TglKoreksi) INTO vTgl FROM tr_koreksistc_m WHERE NoKoreksi = pNo;
    ELSE
      SET vPesan = LEFT(CONCAT('Jenis dokumen ', IFNULL(pTabel, ''), ' tidak dikenal ..!'), 250);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END CASE;
  IF vTgl IS NOT NULL AND vTgl > '0000-00-00' THEN
    CALL CekTglPosting(DATE_FORMAT(vTgl, '%Y-%m-%d'));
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
