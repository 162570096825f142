SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The automatic journals of supplier payments and toll payments, with the
-- helpers of 50_journals.sql and the rules of 51_journals_documents.sql.

DELIMITER $$

-- Dr the allocations' account (supplier sub-account, or "HutangMaklon"),
-- Cr the account of each means line (a toll payment's: the cash or bank
-- account chosen in its Bank column first), the difference to "Pembulatan".
-- pJenis 'beli': tr_bayarbeli_*; 'maklon': tr_bayarbelimaklon_*.
CREATE OR REPLACE PROCEDURE jrn_BayarBeli(pJenis VARCHAR(10), pNo VARCHAR(25), pDivisi VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vMaklon INT DEFAULT IF(pJenis = 'maklon', 1, 0);
  DECLARE vLabel VARCHAR(60) DEFAULT IF(pJenis = 'maklon', 'Pembayaran Maklon', 'Pembayaran Pembelian');
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vAda INT DEFAULT 0;
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vSupp VARCHAR(10);
  DECLARE vNama VARCHAR(50);
  DECLARE vNota VARCHAR(200) DEFAULT NULL;
  DECLARE vKodeByr, vBank VARCHAR(20);
  DECLARE vNilai, vUang, vAlokasi DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cBeli CURSOR FOR
    SELECT KodeByr, Bank, ROUND(IFNULL(Nilai, 0), 4) FROM tr_bayarbeli_d WHERE NoBayarB = pNo ORDER BY ItemDBayarB;
  DECLARE cMaklon CURSOR FOR
    SELECT KodeByr, Bank, ROUND(IFNULL(Nilai, 0), 4) FROM tr_bayarbelimaklon_d WHERE NoBayarB = pNo ORDER BY ItemDBayarB;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  -- The code is read only when the journal is written.
  SET vKode = IF(vMaklon = 1, 'YM', jrn_KodeAwal('Trans Bayar Beli', 'YB'));
  IF vMaklon = 1 THEN
    SELECT 1, DATE(b.TglBayarB), b.TglBatal, b.KodeSupp, s.NamaSupp INTO vAda, vTgl, vBatal, vSupp, vNama
      FROM tr_bayarbelimaklon_m b LEFT JOIN tm_supplier s ON s.KodeSupp = b.KodeSupp WHERE b.NoBayarB = pNo LIMIT 1;
  ELSE
    SELECT 1, DATE(b.TglBayarB), b.TglBatal, b.KodeSupp, s.NamaSupp INTO vAda, vTgl, vBatal, vSupp, vNama
      FROM tr_bayarbeli_m b LEFT JOIN tm_supplier s ON s.KodeSupp = b.KodeSupp WHERE b.NoBayarB = pNo LIMIT 1;
  END IF;
  SET vSelesai = 0;
  IF vAda = 0 THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  IF stk_IsBatal(vBatal) THEN CALL jrn_Hapus(vKode, pNo, vLabel); LEAVE proc; END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  IF vMaklon = 1 THEN
    SELECT IFNULL(SUM(ROUND(IFNULL(Nilai, 0), 4)), 0) INTO vAlokasi FROM tr_scrbayarbelimaklon WHERE NoBayarB = pNo;
  ELSE
    SELECT IFNULL(SUM(ROUND(IFNULL(s.Nilai, 0), 4)), 0),
           LEFT(GROUP_CONCAT(DISTINCT NULLIF(TRIM(b.NoSJ), '') ORDER BY s.ItemSBayarB SEPARATOR ', '), 200)
      INTO vAlokasi, vNota
      FROM tr_scrbayarbeli s LEFT JOIN tr_beli_m b ON b.NoBeli = s.NoBeli
     WHERE s.NoBayarB = pNo;
  END IF;
  SET vSelesai = 0;

  CALL jrn_Mulai();
  IF vAlokasi <> 0 THEN
    IF vMaklon = 1 THEN
      IF IFNULL(jrn_Setting('AutoJurnal', 'HutangMaklon'), '') = '' THEN
        CALL jrn_Baris(jrn_Akun('MasterSupplier', vY), 'D', vAlokasi);
      ELSE
        CALL jrn_Baris(jrn_Akun('HutangMaklon', vY), 'D', vAlokasi);
      END IF;
    ELSE
      CALL jrn_Baris(jrn_AkunPartner('MasterSupplier', vSupp, vNama, vY), 'D', vAlokasi);
    END IF;
  END IF;
  IF vMaklon = 1 THEN
    OPEN cMaklon;
    baca: LOOP
      FETCH cMaklon INTO vKodeByr, vBank, vNilai;
      IF vSelesai = 1 THEN LEAVE baca; END IF;
      IF vNilai <> 0 THEN
        CALL jrn_Baris(jrn_AkunBayarBank(vKodeByr, vBank, vY), 'K', vNilai);
        SET vUang = vUang + vNilai;
      END IF;
    END LOOP;
    CLOSE cMaklon;
  ELSE
    OPEN cBeli;
    baca: LOOP
      FETCH cBeli INTO vKodeByr, vBank, vNilai;
      IF vSelesai = 1 THEN LEAVE baca; END IF;
      IF vNilai <> 0 THEN
        CALL jrn_Baris(jrn_AkunBayar(vKodeByr, vBank, vY), 'K', vNilai);
        SET vUang = vUang + vNilai;
      END IF;
    END LOOP;
    CLOSE cBeli;
  END IF;
  IF vUang - vAlokasi <> 0 THEN
    CALL jrn_Baris(jrn_AkunAtau('Pembulatan', 'PendapatanLain', vY), 'D', vUang - vAlokasi);
  END IF;
  CALL jrn_Selesai(vKode, pNo, vTgl,
                   IF(vMaklon = 1, CONCAT('Pembayaran Maklon No: ', vKode, '-', pNo),
                      CONCAT('Pembayaran Pembelian No: ', vKode, '-', pNo, ', No. Nota: ', IFNULL(vNota, ''))),
                   pDivisi, vLabel);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_BayarBeli(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_BayarBeli('beli', pNo, NULL);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_BayarBeli_Divisi(pNo VARCHAR(25), pNama VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_BayarBeli('beli', pNo, IFNULL(pNama, ''));
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_BayarBeli(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis(NULL, pNo, 'Trans Bayar Beli', 'YB', 'Pembayaran Pembelian');
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_BayarBeliMaklon(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_BayarBeli('maklon', pNo, NULL);
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_BayarBeliMaklon(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  IF jrn_Aktif() = 1 THEN CALL jrn_Hapus('YM', pNo, 'Pembayaran Maklon'); END IF;
END$$

DELIMITER ;
