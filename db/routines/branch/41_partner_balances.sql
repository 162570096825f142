SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- A supplier's payable, from the documents themselves: the one definition
-- behind tm_supplier.Hutang and the payables position. Per supplier:
--   purchases          Nilai less what was paid at the purchase (BayarTunai)
--   less cancelled purchases (their whole Nilai, dated by TglBatal)
--   less returns       Nilai of tr_retbeli_m
--   less settlements   Nilai of the tr_scrbayarbeli lines of its payments
--   plus the means of its payments paid with a credit or debit note, a
--                      return or a deposit (KodeByr "CRNota", "DBNota",
--                      "Retur", "Titipan"), which settle without money
--   less the deposits of its cancelled payments (dated by TglBatal)
-- Plain amounts, no exchange rate. Toll-manufacturing receipts and their
-- payments are not part of it (they are kept on the receipts themselves).
--
-- pKodeSupp  one supplier (it always gets a row), or NULL for every supplier
-- pSampai    documents dated up to and including this day, or NULL for all
-- pTanpaJenis, pTanpaNo
--            leaves one document out: "Pembelian" a purchase (NoBeli),
--            "ReturBeli" a return (NoRetB), "Pembayaran" a payment
--            (NoBayarB); "PembayaranMaklon" and NULL leave nothing out
--
-- The result is the session table tmp_hutang (KodeSupp, Hutang), replaced
-- at every call; nothing else is written. It is a heap table: every save
-- that touches a supplier empties and refills it, and an InnoDB temporary
-- table keeps the deleted rows (purge never visits temporary tables), so a
-- long session would read through all of them. One row per supplier keeps
-- it far below max_heap_table_size.
CREATE OR REPLACE PROCEDURE mtr_HitungHutang(pKodeSupp VARCHAR(10), pSampai DATE,
                                             pTanpaJenis VARCHAR(20), pTanpaNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  CALL mtr_HitungHutangDari(pKodeSupp, pSampai, pTanpaJenis, pTanpaNo, NULL, NULL);
END$$

-- mtr_HitungHutang over one document alone when pHanyaJenis is given (the
-- kinds as pTanpaJenis, pHanyaNo its number): what that document adds to
-- its supplier's payable.
CREATE OR REPLACE PROCEDURE mtr_HitungHutangDari(pKodeSupp VARCHAR(10), pSampai DATE,
                                                 pTanpaJenis VARCHAR(20), pTanpaNo VARCHAR(11),
                                                 pHanyaJenis VARCHAR(20), pHanyaNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vBatas DATETIME DEFAULT NULL;

  IF (pTanpaJenis IS NOT NULL
      AND pTanpaJenis NOT IN ('Pembelian', 'ReturBeli', 'Pembayaran', 'PembayaranMaklon'))
     OR (pHanyaJenis IS NOT NULL AND pHanyaJenis NOT IN ('Pembelian', 'ReturBeli', 'Pembayaran')) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Jenis dokumen hutang tidak dikenal ..!';
  END IF;

  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_hutang (
    KodeSupp VARCHAR(10)   NOT NULL,
    Hutang   DECIMAL(19,4) NOT NULL DEFAULT 0,
    PRIMARY KEY (KodeSupp)
  ) ENGINE=MEMORY DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  DELETE FROM tmp_hutang;

  IF pSampai IS NOT NULL THEN
    SET vBatas = pSampai + INTERVAL 1 DAY;
  END IF;

  -- One aggregate per table, added up per supplier (no row-by-row union:
  -- a supplier of 10,000 documents is recounted in a few milliseconds). A
  -- cancellation (TglBatal after 1900-01-01, as stk_IsBatal) counts on its
  -- own date.
  IF pHanyaJenis IS NULL OR pHanyaJenis = 'Pembelian' THEN
    INSERT INTO tmp_hutang (KodeSupp, Hutang)
    SELECT b.KodeSupp,
           SUM(IF(vBatas IS NULL OR b.TglBeli < vBatas, IFNULL(b.Nilai, 0) - IFNULL(b.BayarTunai, 0), 0)
               - IF(b.TglBatal IS NOT NULL AND b.TglBatal > '1900-01-01' AND (vBatas IS NULL OR b.TglBatal < vBatas),
                    IFNULL(b.Nilai, 0), 0))
    FROM tr_beli_m b
    WHERE (pKodeSupp IS NULL OR b.KodeSupp = pKodeSupp) AND IFNULL(b.KodeSupp, '') <> ''
      AND NOT (IFNULL(pTanpaJenis = 'Pembelian', 0) AND b.NoBeli = pTanpaNo)
      AND (pHanyaJenis IS NULL OR b.NoBeli = pHanyaNo)
    GROUP BY b.KodeSupp;
  END IF;

  IF pHanyaJenis IS NULL OR pHanyaJenis = 'ReturBeli' THEN
    INSERT INTO tmp_hutang (KodeSupp, Hutang)
    SELECT r.KodeSupp, -ROUND(SUM(IFNULL(r.Nilai, 0)), 4)
    FROM tr_retbeli_m r
    WHERE (pKodeSupp IS NULL OR r.KodeSupp = pKodeSupp) AND IFNULL(r.KodeSupp, '') <> ''
      AND (vBatas IS NULL OR r.TglRetB < vBatas)
      AND NOT (IFNULL(pTanpaJenis = 'ReturBeli', 0) AND r.NoRetB = pTanpaNo)
      AND (pHanyaJenis IS NULL OR r.NoRetB = pHanyaNo)
    GROUP BY r.KodeSupp
    ON DUPLICATE KEY UPDATE Hutang = Hutang + VALUES(Hutang);
  END IF;

  IF pHanyaJenis IS NULL OR pHanyaJenis = 'Pembayaran' THEN
    INSERT INTO tmp_hutang (KodeSupp, Hutang)
    SELECT p.KodeSupp, -SUM(IFNULL(s.Nilai, 0))
    FROM tr_bayarbeli_m p
    JOIN tr_scrbayarbeli s ON s.NoBayarB = p.NoBayarB
    WHERE (pKodeSupp IS NULL OR p.KodeSupp = pKodeSupp) AND IFNULL(p.KodeSupp, '') <> ''
      AND (vBatas IS NULL OR p.TglBayarB < vBatas)
      AND NOT (IFNULL(pTanpaJenis = 'Pembayaran', 0) AND p.NoBayarB = pTanpaNo)
      AND (pHanyaJenis IS NULL OR p.NoBayarB = pHanyaNo)
    GROUP BY p.KodeSupp
    ON DUPLICATE KEY UPDATE Hutang = Hutang + VALUES(Hutang);

    INSERT INTO tmp_hutang (KodeSupp, Hutang)
    SELECT p.KodeSupp,
           SUM(IF(vBatas IS NULL OR p.TglBayarB < vBatas, IFNULL(d.Nilai, 0), 0)
               - IF(d.KodeByr = 'Titipan' AND p.TglBatal IS NOT NULL AND p.TglBatal > '1900-01-01'
                    AND (vBatas IS NULL OR p.TglBatal < vBatas), IFNULL(d.Nilai, 0), 0))
    FROM tr_bayarbeli_m p
    JOIN tr_bayarbeli_d d ON d.NoBayarB = p.NoBayarB
    WHERE (pKodeSupp IS NULL OR p.KodeSupp = pKodeSupp) AND IFNULL(p.KodeSupp, '') <> ''
      AND d.KodeByr IN ('CRNota', 'DBNota', 'Retur', 'Titipan')
      AND NOT (IFNULL(pTanpaJenis = 'Pembayaran', 0) AND p.NoBayarB = pTanpaNo)
      AND (pHanyaJenis IS NULL OR p.NoBayarB = pHanyaNo)
    GROUP BY p.KodeSupp
    ON DUPLICATE KEY UPDATE Hutang = Hutang + VALUES(Hutang);
  END IF;

  IF pKodeSupp IS NOT NULL THEN
    INSERT IGNORE INTO tmp_hutang (KodeSupp) VALUES (pKodeSupp);
  END IF;
END$$

-- Documents whose partner a Before routine has read, until the After routine
-- of the same document: a save that moves a document to another partner
-- refreshes both. Buku is 'piutang' or 'hutang'. A heap table, since every
-- such save adds and deletes its row (see tmp_hutang).
CREATE OR REPLACE PROCEDURE mtr_SiapkanIngatan()
MODIFIES SQL DATA
BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_mitra (
    Buku    VARCHAR(10) NOT NULL,
    Jenis   VARCHAR(20) NOT NULL,
    NoBukti VARCHAR(20) NOT NULL,
    Mitra   VARCHAR(10) NOT NULL,
    PRIMARY KEY (Buku, Jenis, NoBukti)
  ) ENGINE=MEMORY DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
END$$

-- The customer of a receivable document, NULL when it is not stored;
-- an unknown kind stops with its message.
CREATE OR REPLACE PROCEDURE mtr_PelangganDokumen(pJenis VARCHAR(20), pNo VARCHAR(11), OUT pKodeCust VARCHAR(10))
READS SQL DATA
BEGIN
  SET pKodeCust = NULL;
  CASE IFNULL(pJenis, '')
    WHEN 'Penjualan' THEN SELECT MAX(KodeCust) INTO pKodeCust FROM tr_jual_m WHERE NoJual = pNo;
    WHEN 'ReturJual' THEN SELECT MAX(KodeCust) INTO pKodeCust FROM tr_retjual_m WHERE NoRetJ = pNo;
    WHEN 'Pembayaran' THEN SELECT MAX(KodeCust) INTO pKodeCust FROM tr_bayarjual_m WHERE NoBayarJ = pNo;
    ELSE
      SET @mtr_pesan = LEFT(CONCAT('Jenis dokumen piutang tidak dikenal : ', IFNULL(pJenis, ''), ' ..!'), 250);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @mtr_pesan;
  END CASE;
  SET pKodeCust = NULLIF(pKodeCust, '');
END$$

-- The supplier of a payables document, NULL when it is not stored or has
-- none (a toll payment made by a division).
CREATE OR REPLACE PROCEDURE mtr_PemasokDokumen(pJenis VARCHAR(20), pNo VARCHAR(11), OUT pKodeSupp VARCHAR(10))
READS SQL DATA
BEGIN
  SET pKodeSupp = NULL;
  CASE IFNULL(pJenis, '')
    WHEN 'Pembelian' THEN SELECT MAX(KodeSupp) INTO pKodeSupp FROM tr_beli_m WHERE NoBeli = pNo;
    WHEN 'ReturBeli' THEN SELECT MAX(KodeSupp) INTO pKodeSupp FROM tr_retbeli_m WHERE NoRetB = pNo;
    WHEN 'Pembayaran' THEN SELECT MAX(KodeSupp) INTO pKodeSupp FROM tr_bayarbeli_m WHERE NoBayarB = pNo;
    WHEN 'PembayaranMaklon' THEN
      SELECT MAX(KodeSupp) INTO pKodeSupp FROM tr_bayarbelimaklon_m WHERE NoBayarB = pNo;
    ELSE
      SET @mtr_pesan = LEFT(CONCAT('Jenis dokumen hutang tidak dikenal : ', IFNULL(pJenis, ''), ' ..!'), 250);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = @mtr_pesan;
  END CASE;
  SET pKodeSupp = NULLIF(pKodeSupp, '');
END$$

-- Refuses a document saved for a partner code that is not in its master
-- ('Customer': tm_customer, 'Supplier': tm_supplier): its amounts would make a
-- balance that no partner carries. A document without partner passes.
CREATE OR REPLACE PROCEDURE mtr_CekMitra(pMaster VARCHAR(10), pKode VARCHAR(10))
READS SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 1;
  DECLARE vPesan VARCHAR(250);
  IF pKode IS NOT NULL THEN
    IF pMaster = 'Customer' THEN
      SET vAda = EXISTS (SELECT 1 FROM tm_customer WHERE KodeCust = pKode);
    ELSE
      SET vAda = EXISTS (SELECT 1 FROM tm_supplier WHERE KodeSupp = pKode);
    END IF;
    IF NOT vAda THEN
      SET vPesan = LEFT(CONCAT('Kode ', pMaster, ' ', pKode, ' Tidak Ditemukan, Transaksi Tidak Dapat Disimpan ..!'),
                        250);
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
    END IF;
  END IF;
END$$

-- Writes a customer's five receivable caches, recounted from its documents
-- (one document left out when pTanpaJenis is given). The customer's row is
-- locked first, so two documents of one customer recount one after the other.
-- The recount is read into variables and written by the partner's key: an
-- UPDATE joined to the session's heap table costs several times as much.
CREATE OR REPLACE PROCEDURE mtr_TulisPiutang(pKodeCust VARCHAR(10), pTanpaJenis VARCHAR(20), pTanpaNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  DECLARE vPiutang, vGalvalum, vNon, vDivisi1, vDivisi2 DECIMAL(19,4) DEFAULT NULL;
  IF IFNULL(pKodeCust, '') <> '' THEN
    SELECT COUNT(*) INTO vAda FROM tm_customer WHERE KodeCust = pKodeCust FOR UPDATE;
    CALL mtr_HitungPiutang(pKodeCust, NULL, pTanpaJenis, pTanpaNo);
    SELECT Piutang, PiutangGalvalum, PiutangNon, PiutangDivisi1, PiutangDivisi2
      INTO vPiutang, vGalvalum, vNon, vDivisi1, vDivisi2
      FROM tmp_piutang WHERE KodeCust = pKodeCust;
    UPDATE tm_customer
       SET Piutang = vPiutang, PiutangGalvalum = vGalvalum, PiutangNon = vNon,
           PiutangDivisi1 = vDivisi1, PiutangDivisi2 = vDivisi2
     WHERE KodeCust = pKodeCust;
  END IF;
END$$

CREATE OR REPLACE PROCEDURE mtr_TulisHutang(pKodeSupp VARCHAR(10), pTanpaJenis VARCHAR(20), pTanpaNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  DECLARE vHutang DECIMAL(19,4) DEFAULT NULL;
  IF IFNULL(pKodeSupp, '') <> '' THEN
    SELECT COUNT(*) INTO vAda FROM tm_supplier WHERE KodeSupp = pKodeSupp FOR UPDATE;
    CALL mtr_HitungHutang(pKodeSupp, NULL, pTanpaJenis, pTanpaNo);
    SELECT Hutang INTO vHutang FROM tmp_hutang WHERE KodeSupp = pKodeSupp;
    UPDATE tm_supplier SET Hutang = vHutang WHERE KodeSupp = pKodeSupp;
  END IF;
END$$

-- Adds one document that no cache holds yet to its customer's caches, from
-- that document alone (mtr_HitungPiutangDari), instead of recounting every
-- document of the customer while its row is locked: each cache is a sum
-- over the documents, so the result is the recount's (CekKonsistensi still
-- recounts). A customer who owed nothing has division caches of 0 by rule
-- rather than their sums, so that one is recounted whole; a sum that comes
-- to 0 cuts the divisions to 0 as the recount does.
CREATE OR REPLACE PROCEDURE mtr_TambahPiutang(pKodeCust VARCHAR(10), pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vPiutang, vGalvalum, vNon, vDivisi1, vDivisi2 DECIMAL(19,4) DEFAULT NULL;
  SELECT Piutang, PiutangGalvalum, PiutangNon, PiutangDivisi1, PiutangDivisi2
    INTO vPiutang, vGalvalum, vNon, vDivisi1, vDivisi2
    FROM tm_customer WHERE KodeCust = pKodeCust FOR UPDATE;
  IF IFNULL(vPiutang, 0) = 0 THEN
    CALL mtr_TulisPiutang(pKodeCust, NULL, NULL);
  ELSE
    CALL mtr_HitungPiutangDari(pKodeCust, NULL, NULL, NULL, pJenis, pNo);
    SELECT vPiutang + Piutang, IFNULL(vGalvalum, 0) + PiutangGalvalum, IFNULL(vNon, 0) + PiutangNon,
           IFNULL(vDivisi1, 0) + PiutangDivisi1, IFNULL(vDivisi2, 0) + PiutangDivisi2
      INTO vPiutang, vGalvalum, vNon, vDivisi1, vDivisi2
      FROM tmp_piutang WHERE KodeCust = pKodeCust;
    UPDATE tm_customer
       SET Piutang = vPiutang, PiutangGalvalum = vGalvalum, PiutangNon = vNon,
           PiutangDivisi1 = IF(vPiutang = 0, 0, vDivisi1), PiutangDivisi2 = IF(vPiutang = 0, 0, vDivisi2)
     WHERE KodeCust = pKodeCust;
  END IF;
END$$

-- The same for a supplier's payable: one document that no cache holds yet
-- added from that document alone (mtr_HitungHutangDari). A payable not
-- counted yet (NULL) is recounted whole.
CREATE OR REPLACE PROCEDURE mtr_TambahHutang(pKodeSupp VARCHAR(10), pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vHutang DECIMAL(19,4) DEFAULT NULL;
  SELECT Hutang INTO vHutang FROM tm_supplier WHERE KodeSupp = pKodeSupp FOR UPDATE;
  IF vHutang IS NULL THEN
    CALL mtr_TulisHutang(pKodeSupp, NULL, NULL);
  ELSE
    CALL mtr_HitungHutangDari(pKodeSupp, NULL, NULL, NULL, pJenis, pNo);
    SELECT vHutang + Hutang INTO vHutang FROM tmp_hutang WHERE KodeSupp = pKodeSupp;
    UPDATE tm_supplier SET Hutang = vHutang WHERE KodeSupp = pKodeSupp;
  END IF;
END$$

-- 1 when a receivable document is not stored and no stored document of the
-- receivable names it (a return or payment naming an invoice takes its
-- division from it): its save changes its own customer's caches by its
-- own amounts only. Read with plain SELECT ... INTO, without locks: a
-- locking look-up of a number not stored yet locks the gap after the latest
-- document, where every other desk's new document of the kind goes, and two
-- new documents saved at once would end in a deadlock. The documents that
-- name it are its customer's, whose saves take the customer's row first.
CREATE OR REPLACE FUNCTION mtr_PiutangBaru(pJenis VARCHAR(20), pNo VARCHAR(11)) RETURNS INT
READS SQL DATA
BEGIN
  DECLARE vAda INT DEFAULT 0;
  CASE IFNULL(pJenis, '')
    WHEN 'Penjualan' THEN
      SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM tr_jual_m WHERE NoJual = pNo LIMIT 1) j)
           + (SELECT COUNT(*) FROM (SELECT 1 FROM tr_retjual_m WHERE NoJual = pNo LIMIT 1) r)
           + (SELECT COUNT(*) FROM (SELECT 1 FROM tr_scrbayarjual WHERE NoJual = pNo LIMIT 1) b)
        INTO vAda;
    WHEN 'ReturJual' THEN
      SELECT COUNT(*) INTO vAda FROM (SELECT 1 FROM tr_retjual_m WHERE NoRetJ = pNo LIMIT 1) r;
    WHEN 'Pembayaran' THEN
      SELECT COUNT(*) INTO vAda FROM (SELECT 1 FROM tr_bayarjual_m WHERE NoBayarJ = pNo LIMIT 1) b;
    ELSE RETURN 0;
  END CASE;
  RETURN vAda = 0;
END$$

-- Before a document of a customer is changed or deleted: its customer's
-- caches without this document. A delete that never calls PiutangAfter
-- therefore leaves the right balance. Kinds: "Penjualan" (tr_jual_m by
-- NoJual), "ReturJual" (tr_retjual_m by NoRetJ), "Pembayaran"
-- (tr_bayarjual_m by NoBayarJ). A document not stored yet changes nothing.
CREATE OR REPLACE PROCEDURE PiutangBefore(pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vKodeCust VARCHAR(10);
  CALL mtr_PelangganDokumen(pJenis, pNo, vKodeCust);
  CALL mtr_SiapkanIngatan();
  DELETE FROM tmp_mitra WHERE Buku = 'piutang' AND Jenis = pJenis AND NoBukti = IFNULL(pNo, '');
  IF vKodeCust IS NOT NULL THEN
    INSERT INTO tmp_mitra (Buku, Jenis, NoBukti, Mitra) VALUES ('piutang', pJenis, IFNULL(pNo, ''), vKodeCust);
    CALL mtr_TulisPiutang(vKodeCust, pJenis, pNo);
  ELSEIF mtr_PiutangBaru(pJenis, pNo) THEN
    -- A new document: PiutangAfter adds it alone (an empty partner marks it).
    INSERT INTO tmp_mitra (Buku, Jenis, NoBukti, Mitra) VALUES ('piutang', pJenis, IFNULL(pNo, ''), '');
  END IF;
END$$

-- After a document of a customer is saved: the caches of its customer from
-- all documents, and of the customer PiutangBefore read for it when the
-- document has moved to another customer. A document PiutangBefore found
-- new in this transaction is added to its customer's caches alone
-- (mtr_TambahPiutang), which keeps the customer's row locked for a short
-- while however many documents the customer has.
CREATE OR REPLACE PROCEDURE PiutangAfter(pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vKodeCust VARCHAR(10);
  DECLARE vSebelum VARCHAR(10) DEFAULT NULL;
  CALL mtr_PelangganDokumen(pJenis, pNo, vKodeCust);
  CALL mtr_CekMitra('Customer', vKodeCust);
  CALL mtr_SiapkanIngatan();
  SELECT MAX(Mitra) INTO vSebelum FROM tmp_mitra
   WHERE Buku = 'piutang' AND Jenis = pJenis AND NoBukti = IFNULL(pNo, '');
  IF vSebelum = '' AND vKodeCust IS NOT NULL THEN
    CALL mtr_TambahPiutang(vKodeCust, pJenis, pNo);
  ELSE
    CALL mtr_TulisPiutang(vKodeCust, NULL, NULL);
    IF vSebelum <> '' AND NOT (vSebelum <=> vKodeCust) THEN
      CALL mtr_TulisPiutang(vSebelum, NULL, NULL);
    END IF;
  END IF;
  DELETE FROM tmp_mitra WHERE Buku = 'piutang' AND Jenis = pJenis AND NoBukti = IFNULL(pNo, '');
END$$

-- The same for tm_supplier.Hutang. Kinds: "Pembelian" (tr_beli_m by
-- NoBeli), "ReturBeli" (tr_retbeli_m by NoRetB), "Pembayaran"
-- (tr_bayarbeli_m by NoBayarB), "PembayaranMaklon" (tr_bayarbelimaklon_m by
-- NoBayarB: not part of the payable, so it only refreshes the supplier).
CREATE OR REPLACE PROCEDURE HutangBefore(pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vKodeSupp VARCHAR(10);
  CALL mtr_PemasokDokumen(pJenis, pNo, vKodeSupp);
  CALL mtr_SiapkanIngatan();
  DELETE FROM tmp_mitra WHERE Buku = 'hutang' AND Jenis = pJenis AND NoBukti = IFNULL(pNo, '');
  IF vKodeSupp IS NOT NULL THEN
    INSERT INTO tmp_mitra (Buku, Jenis, NoBukti, Mitra) VALUES ('hutang', pJenis, IFNULL(pNo, ''), vKodeSupp);
    CALL mtr_TulisHutang(vKodeSupp, pJenis, pNo);
  END IF;
END$$

CREATE OR REPLACE PROCEDURE HutangAfter(pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vKodeSupp VARCHAR(10);
  DECLARE vSebelum VARCHAR(10) DEFAULT NULL;
  CALL mtr_PemasokDokumen(pJenis, pNo, vKodeSupp);
  CALL mtr_CekMitra('Supplier', vKodeSupp);
  CALL mtr_SiapkanIngatan();
  SELECT MAX(Mitra) INTO vSebelum FROM tmp_mitra
   WHERE Buku = 'hutang' AND Jenis = pJenis AND NoBukti = IFNULL(pNo, '');
  CALL mtr_TulisHutang(vKodeSupp, NULL, NULL);
  IF vSebelum IS NOT NULL AND NOT (vSebelum <=> vKodeSupp) THEN
    CALL mtr_TulisHutang(vSebelum, NULL, NULL);
  END IF;
  DELETE FROM tmp_mitra WHERE Buku = 'hutang' AND Jenis = pJenis AND NoBukti = IFNULL(pNo, '');
END$$

-- After a document its save knows to be new (a new payment or return: the
-- insert of its header, in the same transaction, refuses a number already
-- stored), in place of the Before and After pair: its partner's caches
-- with this document added, from the document alone, as the After routine
-- does for a document its Before routine found new. An invoice that
-- stored returns or payments name already (their division is the
-- invoice's) recounts its customer whole.
CREATE OR REPLACE PROCEDURE PiutangAfterNew(pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vKodeCust VARCHAR(10);
  CALL mtr_PelangganDokumen(pJenis, pNo, vKodeCust);
  CALL mtr_CekMitra('Customer', vKodeCust);
  IF pJenis = 'Penjualan' AND (EXISTS (SELECT 1 FROM tr_retjual_m WHERE NoJual = pNo)
                               OR EXISTS (SELECT 1 FROM tr_scrbayarjual WHERE NoJual = pNo)) THEN
    CALL mtr_TulisPiutang(vKodeCust, NULL, NULL);
  ELSEIF vKodeCust IS NOT NULL THEN
    CALL mtr_TambahPiutang(vKodeCust, pJenis, pNo);
  END IF;
END$$

-- The same for a supplier's payable ("Pembelian", "ReturBeli" and
-- "Pembayaran"; a toll payment is no part of it and keeps HutangAfter).
CREATE OR REPLACE PROCEDURE HutangAfterNew(pJenis VARCHAR(20), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vKodeSupp VARCHAR(10);
  CALL mtr_PemasokDokumen(pJenis, pNo, vKodeSupp);
  CALL mtr_CekMitra('Supplier', vKodeSupp);
  IF vKodeSupp IS NOT NULL THEN
    CALL mtr_TambahHutang(vKodeSupp, pJenis, pNo);
  END IF;
END$$

-- An invoice's open amount: its value less every payment allocated to it and
-- every return of it. NULL when the invoice is not stored.
CREATE OR REPLACE FUNCTION GetSisaJual(pNoJual VARCHAR(11)) RETURNS DECIMAL(19,4)
READS SQL DATA
BEGIN
  DECLARE vNilai DECIMAL(19,4) DEFAULT NULL;
  DECLARE vAda INT DEFAULT 0;
  SELECT COUNT(*), SUM(IFNULL(Nilai, 0)) INTO vAda, vNilai FROM tr_jual_m WHERE NoJual = pNoJual;
  IF vAda = 0 THEN
    RETURN NULL;
  END IF;
  RETURN vNilai
         - IFNULL((SELECT SUM(IFNULL(Nilai, 0)) FROM tr_scrbayarjual WHERE NoJual = pNoJual), 0)
         - IFNULL((SELECT SUM(IFNULL(Nilai, 0)) FROM tr_retjual_m WHERE NoJual = pNoJual), 0);
END$$

-- A kit sale's open amount: its value less what was paid at the sale (cash,
-- voucher, card), every settlement of kit payments and every kit return, each
-- at its rate (0 or none counts 1); never below zero, so a return of more than
-- is open refunds the rest instead of leaving a negative open amount. The
-- triggers of the settlements and returns call it for the sale they name
-- (before and after a change), and the kit sale's own save stores the same
-- figure, so all three agree whatever happened in between.
CREATE OR REPLACE FUNCTION mtr_Kurs(pRate DECIMAL(19,4)) RETURNS DECIMAL(19,4)
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(IFNULL(pRate, 0) = 0, 1, pRate);
END$$

CREATE OR REPLACE PROCEDURE mtr_HitungSisaRakitan(pTransJual VARCHAR(2), pNoJual VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  IF IFNULL(pNoJual, '') <> '' THEN
    UPDATE tr_jualrakitan_m m
       SET m.Sisa = GREATEST(0, IFNULL(m.Nilai, 0) - IFNULL(m.BayarTunai, 0) - IFNULL(m.BayarVoucher, 0)
                                - IFNULL(m.BayarCard, 0)
                                - IFNULL((SELECT SUM(ROUND(IFNULL(s.Nilai, 0) * mtr_Kurs(s.ExRate), 4))
                                            FROM tr_scrbayarjualrakitan s
                                           WHERE s.NoJual = m.NoJual AND IFNULL(s.TransJual, '') IN ('', m.TransJual)), 0)
                                - IFNULL((SELECT SUM(ROUND(IFNULL(r.Nilai, 0) * mtr_Kurs(r.ExRate), 4))
                                            FROM tr_retjualrakitan_m r
                                           WHERE r.NoJual = m.NoJual AND IFNULL(r.TransJual, '') IN ('', m.TransJual)), 0))
     WHERE m.NoJual = pNoJual AND (IFNULL(pTransJual, '') = '' OR m.TransJual = pTransJual);
  END IF;
END$$

DELIMITER ;
