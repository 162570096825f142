SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The journals of office-inventory receipts ("IM") and issues ("IK"),
-- made and removed by the inventory journal validation one document at a
-- time (SELECT SimpanJurnal_InventarisMasuk(no) Hasil FROM DUAL, ...):
-- functions, with the helpers of 50_journals.sql. The journal's number is
-- the code and the document number ("IM" + NoTransaksi), by which the
-- validation finds it; Sandi_Trans_Id and Nobukti_Rtl are the code and the
-- number as for every database journal.
--
--   receipt: Dr "PersediaanSparepart", Cr "KreditInventarisMasuk"
--   issue:   Dr "BebanSparepart", Cr "PersediaanSparepart"
-- each for the sum of Jml x Harga of the document's lines (an issue line's
-- price is the FIFO price the entry form gave it). Fallbacks when a setting
-- is absent: "PersediaanBarang", "BebanBarangRusak", "Kas". The result is 1.

DELIMITER $$

CREATE OR REPLACE FUNCTION jrn_Inventaris(pTipe VARCHAR(6), pNo VARCHAR(12)) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  DECLARE vKode VARCHAR(2) DEFAULT IF(pTipe = 'Masuk', 'IM', 'IK');
  DECLARE vLabel VARCHAR(60) DEFAULT CONCAT('Inventaris ', pTipe);
  DECLARE vAda INT DEFAULT 0;
  DECLARE vTgl DATE;
  DECLARE vNilai DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vPersediaan VARCHAR(10);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vAda = 0;

  IF jrn_Aktif() = 0 THEN RETURN 1; END IF;
  SELECT 1, TglTransaksi INTO vAda, vTgl FROM tr_inventaris_m WHERE NoTransaksi = pNo AND Tipe = pTipe LIMIT 1;
  IF vAda = 0 THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);
  SELECT IFNULL(SUM(ROUND(IFNULL(Jml, 0) * IFNULL(Harga, 0), 4)), 0) INTO vNilai
    FROM tr_inventaris_d WHERE NoTransaksi = pNo AND TipeTransaksi = pTipe;

  SET vPersediaan = jrn_AkunAtau('PersediaanSparepart', 'PersediaanBarang', vY);
  CALL jrn_Mulai();
  IF pTipe = 'Masuk' THEN
    CALL jrn_Baris(vPersediaan, 'D', vNilai);
    CALL jrn_Baris(jrn_AkunAtau('KreditInventarisMasuk', 'Kas', vY), 'K', vNilai);
  ELSE
    CALL jrn_Baris(jrn_AkunAtau('BebanSparepart', 'BebanBarangRusak', vY), 'D', vNilai);
    CALL jrn_Baris(vPersediaan, 'K', vNilai);
  END IF;
  CALL jrn_SelesaiBukti(vKode, pNo, CONCAT(vKode, pNo), vTgl, CONCAT(vLabel, ' No: ', pNo), NULL, vLabel);
  RETURN 1;
END$$

CREATE OR REPLACE FUNCTION SimpanJurnal_InventarisMasuk(pNo VARCHAR(12)) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  RETURN jrn_Inventaris('Masuk', pNo);
END$$

CREATE OR REPLACE FUNCTION SimpanJurnal_InventarisKeluar(pNo VARCHAR(12)) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  RETURN jrn_Inventaris('Keluar', pNo);
END$$

CREATE OR REPLACE FUNCTION DeleteJurnal_InventarisMasuk(pNo VARCHAR(12)) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  IF jrn_Aktif() = 1 THEN CALL jrn_Hapus('IM', pNo, 'Inventaris Masuk'); END IF;
  RETURN 1;
END$$

CREATE OR REPLACE FUNCTION DeleteJurnal_InventarisKeluar(pNo VARCHAR(12)) RETURNS INT
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  IF jrn_Aktif() = 1 THEN CALL jrn_Hapus('IK', pNo, 'Inventaris Keluar'); END IF;
  RETURN 1;
END$$

DELIMITER ;
