SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The automatic journal of each document kind the database journals, written
-- with the helpers of 50_journals.sql inside the caller's transaction.
--
-- SimpanJurnal_<kind>(number) writes or rewrites the document's journal;
-- the plain routine keeps the division an existing journal carries (the
-- line deletes call it), SimpanJurnal_<kind>_Divisi(number, name) sets it
-- from a division or warehouse name (jrn_Divisi). A cancelled document
-- (TglBatal set) keeps no journal. A number that is no document stops with
-- "No <label> : <number> tidak ada ..!". DeleteJurnal_<kind>(number[,
-- date]) removes the journal; the date is not needed and ignored, and a
-- second delete finds nothing to do. Every routine does nothing when
-- "AutoJurnal"/"Aktif" is 'N'.

DELIMITER $$

-- The first code of a settings group of transaction codes (ordered by
-- subgroup), else the usual code.
CREATE OR REPLACE FUNCTION jrn_KodeAwal(pGroup VARCHAR(50), pBiasa VARCHAR(5)) RETURNS VARCHAR(5)
NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vKode VARCHAR(255) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKode = NULL;
  SELECT TRIM(CONVERT(NilaiChar USING utf8mb4)) INTO vKode FROM tm_setupall
   WHERE Groups = pGroup AND IFNULL(TRIM(NilaiChar), '') <> '' ORDER BY SubGroups, setupall_id LIMIT 1;
  RETURN LEFT(IFNULL(vKode, pBiasa), 5);
END$$

-- A document without a date cannot be journalled.
CREATE OR REPLACE PROCEDURE jrn_CekTanggal(pKode VARCHAR(5), pNomor VARCHAR(25), pLabel VARCHAR(60), pTgl DATE)
NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE vPesan VARCHAR(250);
  IF pTgl IS NULL OR pTgl = '0000-00-00' THEN
    SET vPesan = LEFT(CONCAT('No ', pLabel, ' : ', pKode, '-', pNomor, ' tidak mempunyai tanggal ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE jrn_TidakAda(pLabel VARCHAR(60), pNomor VARCHAR(25))
NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE vPesan VARCHAR(250) DEFAULT LEFT(CONCAT('No ', pLabel, ' : ', IFNULL(pNomor, ''), ' tidak ada ..!'), 250);
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
END$$

-- --- wholesale invoice ("Penjualan Grosir") ---------------------------------
-- Dr customer N-K-B; Dr "Kas" K; Dr BankPerkiraan (else "Kas") B;
-- Dr "PendapatanDiskon" D; Dr "Hpp" C; Cr "PendapatanPenjualan" G;
-- Cr "PendapatanLain" T; Cr "PPNKeluaran" N-(G-D+T); Cr "PersediaanBarang" C.
CREATE OR REPLACE PROCEDURE jrn_JualGrosir(pNo VARCHAR(25), pDivisi VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Penjualan Grosir';
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vCust VARCHAR(10);
  DECLARE vNama VARCHAR(50);
  DECLARE vBank VARCHAR(10);
  DECLARE vN, vDiscRp, vT, vK, vB, vG, vD, vC DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vKosong INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKosong = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT TransJual, DATE(TglJual), TglBatal, KodeCust, NamaCust, TRIM(IFNULL(BankPerkiraan, '')),
         IFNULL(Nilai, 0), IFNULL(DiscRp, 0), IFNULL(Tambahan, 0),
         IFNULL(BayarTunai, 0) + IFNULL(BayarVoucher, 0), IFNULL(BayarCard, 0)
    INTO vKode, vTgl, vBatal, vCust, vNama, vBank, vN, vDiscRp, vT, vK, vB
    FROM tr_jual_m WHERE NoJual = pNo LIMIT 1;
  IF vKode IS NULL THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  IF stk_IsBatal(vBatal) THEN CALL jrn_Hapus(vKode, pNo, vLabel); LEAVE proc; END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);

  SELECT IFNULL(SUM(ROUND(IFNULL(Jml, 0) * IFNULL(Harga, 0), 4)), 0),
         IFNULL(SUM(ROUND(IFNULL(Jml, 0) * IFNULL(Disc, 0), 4)), 0),
         IFNULL(SUM(ROUND(IFNULL(Jml, 0) * IFNULL(HargaAvg, 0), 4)), 0)
    INTO vG, vD, vC FROM tr_jual_d WHERE NoJual = pNo AND TransJual = vKode;
  SET vD = vD + vDiscRp;
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  CALL jrn_Baris(jrn_AkunPartner('MasterCustomer', vCust, vNama, vY), 'D', vN - vK - vB);
  IF vK <> 0 THEN CALL jrn_Baris(jrn_Akun('Kas', vY), 'D', vK); END IF;
  IF vB <> 0 THEN
    CALL jrn_Baris(IF(jrn_AdaAkun(vBank, vY) = 1, vBank, jrn_Akun('Kas', vY)), 'D', vB);
  END IF;
  IF vD <> 0 THEN CALL jrn_Baris(jrn_Akun('PendapatanDiskon', vY), 'D', vD); END IF;
  IF vC <> 0 THEN CALL jrn_Baris(jrn_Akun('Hpp', vY), 'D', vC); END IF;
  IF vG <> 0 THEN CALL jrn_Baris(jrn_Akun('PendapatanPenjualan', vY), 'K', vG); END IF;
  IF vT <> 0 THEN CALL jrn_Baris(jrn_Akun('PendapatanLain', vY), 'K', vT); END IF;
  IF vN - (vG - vD + vT) <> 0 THEN
    CALL jrn_Baris(jrn_AkunAtau('PPNKeluaran', 'PendapatanPenjualan', vY), 'K', vN - (vG - vD + vT));
  END IF;
  IF vC <> 0 THEN CALL jrn_Baris(jrn_Akun('PersediaanBarang', vY), 'K', vC); END IF;
  CALL jrn_Selesai(vKode, pNo, vTgl,
                   CONCAT('Penjualan Grosir No: ', vKode, '-', pNo, ' a.n ', IFNULL(vNama, '')), pDivisi, vLabel);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_JualGrosir(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_JualGrosir(pNo, NULL);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_JualGrosir_Divisi(pNo VARCHAR(25), pNama VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_JualGrosir(pNo, IFNULL(pNama, ''));
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_JualGrosir(pNo VARCHAR(25), pTgl VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis((SELECT TransJual FROM tr_jual_m WHERE NoJual = pNo LIMIT 1), pNo, 'Trans Jual', 'JT',
                      'Penjualan Grosir');
END$$

-- --- sales return ("Retur Penjualan") --------------------------------------
-- Dr "ReturPenjualan" DPP; Dr "PPNKeluaran" N-DPP; Cr customer N;
-- Dr "PersediaanBarang" C; Cr "Hpp" C.
CREATE OR REPLACE PROCEDURE jrn_ReturGrosir(pNo VARCHAR(25), pDivisi VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Retur Penjualan';
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vCust VARCHAR(10);
  DECLARE vNama VARCHAR(50);
  DECLARE vNoJual VARCHAR(11);
  DECLARE vN, vDiscRp, vT, vDpp, vC DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vKosong INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKosong = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT IFNULL(r.TransRetJ, ''), DATE(r.TglRetJ), r.TglBatal, r.KodeCust, c.NamaCust, r.NoJual,
         IFNULL(r.Nilai, 0), IFNULL(r.DiscRp, 0), IFNULL(r.Tambahan, 0)
    INTO vKode, vTgl, vBatal, vCust, vNama, vNoJual, vN, vDiscRp, vT
    FROM tr_retjual_m r LEFT JOIN tm_customer c ON c.KodeCust = r.KodeCust
   WHERE r.NoRetJ = pNo LIMIT 1;
  IF vKode IS NULL THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  IF stk_IsBatal(vBatal) THEN CALL jrn_Hapus(vKode, pNo, vLabel); LEAVE proc; END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);

  SELECT IFNULL(SUM(ROUND(stk_Konv(Konv) * IFNULL(Jml, 0) * (IFNULL(Harga, 0) - IFNULL(Disc, 0)), 4)), 0),
         IFNULL(SUM(ROUND(IFNULL(Jml, 0) * IFNULL(HargaAVG, 0), 4)), 0)
    INTO vDpp, vC FROM tr_retjual_d WHERE NoRetJ = pNo;
  SET vDpp = vDpp - vDiscRp + vT;
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  IF vDpp <> 0 THEN CALL jrn_Baris(jrn_AkunAtau('ReturPenjualan', 'PendapatanPenjualan', vY), 'D', vDpp); END IF;
  IF vN - vDpp <> 0 THEN CALL jrn_Baris(jrn_AkunAtau('PPNKeluaran', 'PendapatanPenjualan', vY), 'D', vN - vDpp); END IF;
  IF vN <> 0 THEN CALL jrn_Baris(jrn_AkunPartner('MasterCustomer', vCust, vNama, vY), 'K', vN); END IF;
  IF vC <> 0 THEN
    CALL jrn_Baris(jrn_Akun('PersediaanBarang', vY), 'D', vC);
    CALL jrn_Baris(jrn_Akun('Hpp', vY), 'K', vC);
  END IF;
  CALL jrn_Selesai(vKode, pNo, vTgl,
                   CONCAT('Retur Penjualan No: ', vKode, '-', pNo, ' a.n ', IFNULL(vNama, IFNULL(vCust, '')),
                          ', Nota: ', IFNULL(vNoJual, '')), pDivisi, vLabel);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_ReturGrosir(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_ReturGrosir(pNo, NULL);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_ReturGrosir_Divisi(pNo VARCHAR(25), pNama VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_ReturGrosir(pNo, IFNULL(pNama, ''));
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_ReturGrosir(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis((SELECT TransRetJ FROM tr_retjual_m WHERE NoRetJ = pNo LIMIT 1), pNo, 'Trans Retur Jual', 'RJ',
                      'Retur Penjualan');
END$$

-- --- customer payment ("Pembayaran Penjualan") -----------------------------
-- Dr the account of each means line (AkunKodeBayar / bank / "Kas");
-- Cr customer the allocations; the difference to "Pembulatan".
CREATE OR REPLACE PROCEDURE jrn_BayarJual(pNo VARCHAR(25), pDivisi VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Pembayaran Penjualan';
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vAda INT DEFAULT 0;
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vCust VARCHAR(10);
  DECLARE vNama VARCHAR(50);
  DECLARE vKodeByr, vBank VARCHAR(20);
  DECLARE vNilai, vUang, vAlokasi DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cBayar CURSOR FOR
    SELECT KodeByr, Bank, ROUND(IFNULL(Nilai, 0) * IF(IFNULL(ExRate, 0) = 0, 1, ExRate), 4)
      FROM tr_bayarjual_d WHERE NoBayarJ = pNo ORDER BY ItemDBayarJ;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  -- The code is read only when the journal is written.
  SET vKode = jrn_KodeAwal('Trans Bayar Jual', 'YJ');
  SELECT 1, DATE(b.TglBayarJ), b.TglBatal, b.KodeCust, c.NamaCust INTO vAda, vTgl, vBatal, vCust, vNama
    FROM tr_bayarjual_m b LEFT JOIN tm_customer c ON c.KodeCust = b.KodeCust WHERE b.NoBayarJ = pNo LIMIT 1;
  IF vAda = 0 THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  IF stk_IsBatal(vBatal) THEN CALL jrn_Hapus(vKode, pNo, vLabel); LEAVE proc; END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  OPEN cBayar;
  baca: LOOP
    FETCH cBayar INTO vKodeByr, vBank, vNilai;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    IF vNilai <> 0 THEN
      CALL jrn_Baris(jrn_AkunBayar(vKodeByr, vBank, vY), 'D', vNilai);
      SET vUang = vUang + vNilai;
    END IF;
  END LOOP;
  CLOSE cBayar;
  SET vSelesai = 0;
  SELECT IFNULL(SUM(ROUND(IFNULL(Nilai, 0) * IF(IFNULL(ExRate, 0) = 0, 1, ExRate), 4)), 0) INTO vAlokasi
    FROM tr_scrbayarjual WHERE NoBayarJ = pNo;
  IF vAlokasi <> 0 THEN CALL jrn_Baris(jrn_AkunPartner('MasterCustomer', vCust, vNama, vY), 'K', vAlokasi); END IF;
  IF vUang - vAlokasi <> 0 THEN
    CALL jrn_Baris(jrn_AkunAtau('Pembulatan', 'PendapatanLain', vY), 'K', vUang - vAlokasi);
  END IF;
  CALL jrn_Selesai(vKode, pNo, vTgl,
                   CONCAT('Pembayaran Penjualan No: ', vKode, '-', pNo, ' a.n ', IFNULL(vNama, IFNULL(vCust, ''))),
                   pDivisi, vLabel);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_BayarJual(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_BayarJual(pNo, NULL);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_BayarJual_Divisi(pNo VARCHAR(25), pNama VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_BayarJual(pNo, IFNULL(pNama, ''));
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_BayarJual(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis(NULL, pNo, 'Trans Bayar Jual', 'YJ', 'Pembayaran Penjualan');
END$$

-- --- purchase ("Pembelian") -------------------------------------------------
-- Dr "PersediaanBarang" N; Cr supplier N - BayarTunai; Cr "Kas" BayarTunai.
CREATE OR REPLACE PROCEDURE jrn_Pembelian(pNo VARCHAR(25), pDivisi VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Pembelian';
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vSupp VARCHAR(10);
  DECLARE vNama VARCHAR(50);
  DECLARE vNoSJ VARCHAR(30);
  DECLARE vN, vTunai DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vKosong INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKosong = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT TransBeli, DATE(TglBeli), TglBatal, KodeSupp, NamaSupp, NoSJ, IFNULL(Nilai, 0), IFNULL(BayarTunai, 0)
    INTO vKode, vTgl, vBatal, vSupp, vNama, vNoSJ, vN, vTunai
    FROM tr_beli_m WHERE NoBeli = pNo LIMIT 1;
  IF vKode IS NULL THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  IF stk_IsBatal(vBatal) THEN CALL jrn_Hapus(vKode, pNo, vLabel); LEAVE proc; END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  IF vN <> 0 THEN CALL jrn_Baris(jrn_Akun('PersediaanBarang', vY), 'D', vN); END IF;
  IF vN - vTunai <> 0 THEN CALL jrn_Baris(jrn_AkunPartner('MasterSupplier', vSupp, vNama, vY), 'K', vN - vTunai); END IF;
  IF vTunai <> 0 THEN CALL jrn_Baris(jrn_Akun('Kas', vY), 'K', vTunai); END IF;
  CALL jrn_Selesai(vKode, pNo, vTgl, CONCAT('Pembelian Barang No: ', vKode, '-', pNo, ', No Nota: ', IFNULL(vNoSJ, '')),
                   pDivisi, vLabel);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_Pembelian(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_Pembelian(pNo, NULL);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_Pembelian_Divisi(pNo VARCHAR(25), pNama VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_Pembelian(pNo, IFNULL(pNama, ''));
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_Pembelian(pNo VARCHAR(25), pTgl VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis((SELECT TransBeli FROM tr_beli_m WHERE NoBeli = pNo LIMIT 1), pNo, 'Trans Beli', 'BT', 'Pembelian');
END$$

-- --- purchase return ("Retur Pembelian") -----------------------------------
-- Dr supplier Nilai; Cr "PersediaanBarang" Nilai.
CREATE OR REPLACE PROCEDURE jrn_ReturBeli(pNo VARCHAR(25), pDivisi VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Retur Pembelian';
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vSupp VARCHAR(10);
  DECLARE vNama VARCHAR(50);
  DECLARE vNoBeli VARCHAR(11);
  DECLARE vN DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vKosong INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKosong = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT IFNULL(r.TransRetB, ''), r.TglRetB, r.TglBatal, r.KodeSupp, s.NamaSupp, r.NoBeli, ROUND(IFNULL(r.Nilai, 0), 4)
    INTO vKode, vTgl, vBatal, vSupp, vNama, vNoBeli, vN
    FROM tr_retbeli_m r LEFT JOIN tm_supplier s ON s.KodeSupp = r.KodeSupp WHERE r.NoRetB = pNo LIMIT 1;
  IF vKode IS NULL THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  IF stk_IsBatal(vBatal) THEN CALL jrn_Hapus(vKode, pNo, vLabel); LEAVE proc; END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  IF vN <> 0 THEN
    CALL jrn_Baris(jrn_AkunPartner('MasterSupplier', vSupp, vNama, vY), 'D', vN);
    CALL jrn_Baris(jrn_Akun('PersediaanBarang', vY), 'K', vN);
  END IF;
  CALL jrn_Selesai(vKode, pNo, vTgl, CONCAT('Retur Pembelian No: ', vKode, '-', pNo, ', No Beli: ', IFNULL(vNoBeli, '')),
                   pDivisi, vLabel);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_ReturBeli(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_ReturBeli(pNo, NULL);
END$$

CREATE OR REPLACE PROCEDURE SimpanJurnal_ReturBeli_Divisi(pNo VARCHAR(25), pNama VARCHAR(150))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_ReturBeli(pNo, IFNULL(pNama, ''));
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_ReturBeli(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis((SELECT TransRetB FROM tr_retbeli_m WHERE NoRetB = pNo LIMIT 1), pNo, 'Trans Retur Beli', 'RB',
                      'Retur Pembelian');
END$$

-- --- stock correction ("Koreksi Stock") ------------------------------------
-- Tambah: Dr "113001" V, Cr the counter account V; Kurang the other way.
-- The inventory account of corrections is the fixed code 113001, which the
-- correction form, its print and its report show.
CREATE OR REPLACE PROCEDURE SimpanJurnal_Koreksi(pNo VARCHAR(25), pKodePerk VARCHAR(20), pJenis VARCHAR(10))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Koreksi Stock';
  DECLARE vAda INT DEFAULT 0;
  DECLARE vTgl DATE;
  DECLARE vKet VARCHAR(255);
  DECLARE vV DECIMAL(19,4) DEFAULT 0;
  DECLARE vTambah INT DEFAULT IF(UPPER(TRIM(IFNULL(pJenis, ''))) = 'TAMBAH', 1, 0);
  DECLARE vY INT;
  DECLARE vKosong INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vKosong = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT 1, TglKoreksi, Keterangan INTO vAda, vTgl, vKet FROM tr_koreksistc_m WHERE NoKoreksi = pNo LIMIT 1;
  IF vAda = 0 THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  CALL jrn_CekPosting('KR', pNo, vLabel);
  CALL jrn_CekTanggal('KR', pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);
  SELECT IFNULL(SUM(ROUND(IF(vTambah = 1, IFNULL(SelisihLebih, 0), IFNULL(SelisihKurang, 0)) * IFNULL(Harga, 0), 4)), 0)
    INTO vV FROM tr_koreksistc_d WHERE NoKoreksi = pNo;

  CALL jrn_Mulai();
  IF vV <> 0 THEN
    IF jrn_AdaAkun('113001', vY) = 0 THEN CALL jrn_TolakAkun('113001', vY); END IF;
    IF jrn_AdaAkun(TRIM(pKodePerk), vY) = 0 THEN CALL jrn_TolakAkun(IFNULL(pKodePerk, ''), vY); END IF;
    CALL jrn_Baris(IF(vTambah = 1, '113001', TRIM(pKodePerk)), 'D', vV);
    CALL jrn_Baris(IF(vTambah = 1, TRIM(pKodePerk), '113001'), 'K', vV);
  END IF;
  CALL jrn_Selesai('KR', pNo, vTgl, CONCAT('Koreksi Stock No: KR-', pNo, ' (', IFNULL(pJenis, ''), ') ', IFNULL(vKet, '')),
                   NULL, vLabel);
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_Koreksi(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  IF jrn_Aktif() = 1 THEN CALL jrn_Hapus('KR', pNo, 'Koreksi Stock'); END IF;
END$$

-- --- warehouse transfer ("Mutasi Gudang") ----------------------------------
-- Dr the receiving warehouse's account TotalJual, Cr the sending one's
-- TotalAVG, "LabaMutasiGudang" the difference; netted per account, so a
-- transfer between warehouses of one account at cost keeps no journal.
CREATE OR REPLACE PROCEDURE SimpanJurnal_MutasiGD(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Mutasi Gudang';
  DECLARE vAda INT DEFAULT 0;
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vAsal, vTujuan VARCHAR(15);
  DECLARE vGdAsal, vGdTujuan VARCHAR(15);
  DECLARE vJual, vAvg DECIMAL(19,4);
  DECLARE vY INT;
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cBaris CURSOR FOR
    SELECT KodeGdAsal, KodeGdTujuan, ROUND(IFNULL(TotalJual, 0), 4), ROUND(IFNULL(TotalAVG, 0), 4)
      FROM tr_pindahgd_d WHERE NoPindahGd = pNo ORDER BY ItemDet;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT 1, DATE(TglPindahGd), TglBatal, KodeGDAsal, KodeGDTujuan INTO vAda, vTgl, vBatal, vAsal, vTujuan
    FROM tr_pindahgd_m WHERE NoPindahGd = pNo LIMIT 1;
  IF vAda = 0 THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  IF stk_IsBatal(vBatal) THEN CALL jrn_Hapus('MG', pNo, vLabel); LEAVE proc; END IF;
  CALL jrn_CekPosting('MG', pNo, vLabel);
  CALL jrn_CekTanggal('MG', pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  OPEN cBaris;
  baca: LOOP
    FETCH cBaris INTO vGdAsal, vGdTujuan, vJual, vAvg;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    CALL jrn_Baris(jrn_AkunGudang(IFNULL(vGdTujuan, vTujuan), vY), 'N', vJual);
    CALL jrn_Baris(jrn_AkunGudang(IFNULL(vGdAsal, vAsal), vY), 'N', -vAvg);
    IF vJual <> vAvg THEN
      CALL jrn_Baris(jrn_AkunAtau('LabaMutasiGudang', 'PendapatanLain', vY), 'N', vAvg - vJual);
    END IF;
  END LOOP;
  CLOSE cBaris;
  CALL jrn_Selesai('MG', pNo, vTgl,
                   CONCAT('Mutasi Gudang No: ', pNo, ' ', IFNULL(vAsal, ''), ' ke ', IFNULL(vTujuan, '')), NULL, vLabel);
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_MutasiGD(pNo VARCHAR(25), pTgl VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  IF jrn_Aktif() = 1 THEN CALL jrn_Hapus('MG', pNo, 'Mutasi Gudang'); END IF;
END$$

-- --- production result ("Hasil Produksi") ----------------------------------
-- Dr the finished goods warehouse's account Nilai; Cr each line
-- warehouse's account the line Total; netted per account.
CREATE OR REPLACE PROCEDURE SimpanJurnal_Produksi(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Hasil Produksi';
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vTgl DATE;
  DECLARE vGd VARCHAR(10);
  DECLARE vNama VARCHAR(40);
  DECLARE vJml, vNilai, vTotal DECIMAL(19,4);
  DECLARE vGdBaris VARCHAR(10);
  DECLARE vY INT;
  DECLARE vSelesai INT DEFAULT 0;
  -- The materials by warehouse, each warehouse's account looked up once, in
  -- the order of its first line.
  DECLARE cBaris CURSOR FOR
    SELECT KodeGd, SUM(ROUND(IFNULL(Total, 0), 4)) FROM tr_hasilproduksi_d
     WHERE NoProduksi = pNo AND TransProd = vKode GROUP BY KodeGd ORDER BY MIN(ItemBrg);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT TransProd, TglProduksi, KodeGD, NamaProduk, IFNULL(JmlProduksi, 0), ROUND(IFNULL(Nilai, 0), 4)
    INTO vKode, vTgl, vGd, vNama, vJml, vNilai
    FROM tr_hasilproduksi_m WHERE NoProduksi = pNo LIMIT 1;
  SET vSelesai = 0;
  IF vKode IS NULL THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  CALL jrn_Mulai();
  CALL jrn_Baris(jrn_AkunGudang(vGd, vY), 'N', vNilai);
  OPEN cBaris;
  baca: LOOP
    FETCH cBaris INTO vGdBaris, vTotal;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    CALL jrn_Baris(jrn_AkunGudang(vGdBaris, vY), 'N', -vTotal);
  END LOOP;
  CLOSE cBaris;
  CALL jrn_Selesai(vKode, pNo, vTgl,
                   CONCAT('Hasil Produksi No: ', vKode, '-', pNo, ' ', IFNULL(vNama, ''), ' x ', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM vJml))),
                   NULL, vLabel);
END$$

CREATE OR REPLACE PROCEDURE DeleteJurnal_Produksi(pNo VARCHAR(25), pTgl VARCHAR(40))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis((SELECT TransProd FROM tr_hasilproduksi_m WHERE NoProduksi = pNo LIMIT 1), pNo,
                      'Trans Produksi', 'HP', 'Hasil Produksi');
END$$

-- --- raw-material issue ("Pengeluaran Bahan Baku") -------------------------
-- Dr the account passed (else the header's KodeBeban) V; Cr each line
-- warehouse's account its ROUND(HargaAvg x Jml, 4).
CREATE OR REPLACE PROCEDURE SimpanJurnal_BahanKeluar(pNo VARCHAR(25), pAkun VARCHAR(20))
NOT DETERMINISTIC MODIFIES SQL DATA
proc: BEGIN
  DECLARE vLabel VARCHAR(60) DEFAULT 'Pengeluaran Bahan Baku';
  DECLARE vKode VARCHAR(5) DEFAULT NULL;
  DECLARE vTgl DATE;
  DECLARE vBeban VARCHAR(20);
  DECLARE vGd VARCHAR(10);
  DECLARE vNilai, vV DECIMAL(19,4) DEFAULT 0;
  DECLARE vY INT;
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE cBaris CURSOR FOR
    SELECT KodeGd, SUM(ROUND(IFNULL(HargaAvg, 0) * IFNULL(Jml, 0), 4)) FROM tr_bbKeluar_d
     WHERE Nobb = pNo AND Transbb = vKode GROUP BY KodeGd ORDER BY MIN(Itembb);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;

  IF jrn_Aktif() = 0 THEN LEAVE proc; END IF;
  SELECT Transbb, Tglbb, TRIM(IFNULL(NULLIF(TRIM(pAkun), ''), KodeBeban)) INTO vKode, vTgl, vBeban
    FROM tr_bbKeluar_m WHERE Nobb = pNo LIMIT 1;
  SET vSelesai = 0;
  IF vKode IS NULL THEN CALL jrn_TidakAda(vLabel, pNo); END IF;
  CALL jrn_CekPosting(vKode, pNo, vLabel);
  CALL jrn_CekTanggal(vKode, pNo, vLabel, vTgl);
  SET vY = YEAR(vTgl);

  SELECT IFNULL(SUM(ROUND(IFNULL(HargaAvg, 0) * IFNULL(Jml, 0), 4)), 0) INTO vV FROM tr_bbKeluar_d
   WHERE Nobb = pNo AND Transbb = vKode;

  CALL jrn_Mulai();
  IF vV <> 0 THEN
    IF jrn_AdaAkun(vBeban, vY) = 0 THEN CALL jrn_TolakAkun(IFNULL(vBeban, ''), vY); END IF;
    CALL jrn_Baris(vBeban, 'D', vV);
  END IF;
  OPEN cBaris;
  baca: LOOP
    FETCH cBaris INTO vGd, vNilai;
    IF vSelesai = 1 THEN LEAVE baca; END IF;
    CALL jrn_Baris(jrn_AkunGudang(vGd, vY), 'K', vNilai);
  END LOOP;
  CLOSE cBaris;
  CALL jrn_Selesai(vKode, pNo, vTgl, CONCAT('Pengeluaran Bahan Baku No: ', vKode, '-', pNo), NULL, vLabel);
END$$

CREATE OR REPLACE PROCEDURE HapusJurnal_BahanKeluar(pNo VARCHAR(25))
NOT DETERMINISTIC MODIFIES SQL DATA
BEGIN
  CALL jrn_HapusJenis((SELECT Transbb FROM tr_bbKeluar_m WHERE Nobb = pNo LIMIT 1), pNo, 'Trans Bahan Baku', 'BB',
                      'Pengeluaran Bahan Baku');
END$$

DELIMITER ;
