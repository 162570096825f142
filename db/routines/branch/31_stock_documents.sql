SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The stock documents other than the cash desk, each posted through the
-- ledger of 30_stock.sql by exactly one writer:
--   - the script documents (purchase, purchase return, wholesale invoice,
--     sales return, stock correction) by StockBefore / StockAfter, which their save and
--     delete scripts call around their statements;
--   - the statement-by-statement documents (damaged goods, warehouse
--     transfer, production, raw-material issue, kit sale and kit return) by
--     the row triggers of triggers/branch/31_stock_documents.sql.
-- Each source has a procedure that posts its stored lines (PostDokumen,
-- used by stk_SinkronDokumen) and, for the triggered ones, one that posts a
-- single line (PostBaris). Receipts carry their cost per base unit into the
-- moving average (stk_Biaya); issues carry none.

DELIMITER $$

-- The description of a stock correction's rows, as the stock card shows
-- it: "KOREKSI STOCK - " and the remark, cut to 100 characters; "KOREKSI
-- STOCK" alone for an empty or blank remark.
CREATE OR REPLACE FUNCTION stk_KetKoreksi(pKeterangan VARCHAR(255)) RETURNS VARCHAR(100)
DETERMINISTIC NO SQL
BEGIN
  RETURN IF(TRIM(IFNULL(pKeterangan, '')) = '', 'KOREKSI STOCK',
            LEFT(CONCAT('KOREKSI STOCK - ', pKeterangan), 100));
END$$

-- One movement of a document line and, when the document is cancelled, its
-- reversal dated the cancellation. pJumlah is signed: > 0 comes in, < 0
-- goes out. pHarga is the cost per base unit of a receipt (NULL: no cost
-- effect); the reversal takes it back.
CREATE OR REPLACE PROCEDURE stk_GerakUrut(
  pSumber VARCHAR(30), pTipe VARCHAR(15), pKode VARCHAR(5), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT,
  pUrut TINYINT, pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pTanggal DATE, pKet VARCHAR(300),
  pJumlah DECIMAL(19,4), pHarga DECIMAL(19,4), pTglBatal DATETIME, pKodeBatal VARCHAR(5), pKetBatal VARCHAR(300))
MODIFIES SQL DATA
BEGIN
  CALL stk_CatatUrut(pSumber, pTipe, pKode, pTransID, pNo, pItem, pUrut, pKodeBrg, pKodeGd, pTanggal, pKet,
                     GREATEST(pJumlah, 0), GREATEST(-pJumlah, 0), pHarga, 0);
  IF stk_IsBatal(pTglBatal) AND pKodeBatal IS NOT NULL THEN
    CALL stk_CatatUrut(pSumber, LEFT(CONCAT('Batal', pTipe), 15), pKodeBatal, pTransID, pNo, pItem, pUrut, pKodeBrg,
                       pKodeGd, DATE(pTglBatal), pKetBatal, GREATEST(-pJumlah, 0), GREATEST(pJumlah, 0), pHarga, 1);
  END IF;
END$$

-- The same for a line with one side (Urut 0).
CREATE OR REPLACE PROCEDURE stk_Gerak(
  pSumber VARCHAR(30), pTipe VARCHAR(15), pKode VARCHAR(5), pTransID VARCHAR(2), pNo VARCHAR(20), pItem INT,
  pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pTanggal DATE, pKet VARCHAR(300), pJumlah DECIMAL(19,4),
  pHarga DECIMAL(19,4), pTglBatal DATETIME, pKodeBatal VARCHAR(5), pKetBatal VARCHAR(300))
MODIFIES SQL DATA
BEGIN
  CALL stk_GerakUrut(pSumber, pTipe, pKode, pTransID, pNo, pItem, 0, pKodeBrg, pKodeGd, pTanggal, pKet, pJumlah,
                     pHarga, pTglBatal, pKodeBatal, pKetBatal);
END$$

-- 1 for a line the books cannot carry: pJumlah base units below zero, or a
-- movement of an item missing from the master.
CREATE OR REPLACE FUNCTION stk_BarisSalah(pKodeBrg VARCHAR(20), pJumlah DECIMAL(19,4)) RETURNS INT
READS SQL DATA
BEGIN
  RETURN IF(pJumlah < 0 OR (stk_Bergerak(pKodeBrg, pJumlah)
                            AND NOT EXISTS (SELECT 1 FROM tm_barang WHERE KodeBrg = pKodeBrg)), 1, 0);
END$$

-- Refuses a script document (pSumber: its line table) whose stored lines
-- would corrupt the books: a line of an item missing from the master (its
-- stock and cost would belong to no item), or a line whose quantity in base
-- units is below zero (a sale of -5 would come back in as a receipt without
-- cost, a purchase of -5 would go out at the purchase price). A line of 0
-- passes and moves nothing (lines drawn from a fully delivered order keep
-- it), and so does a line without item. Called by StockAfter, the entry of
-- the document scripts; the recounts that post stored documents again
-- (HitungStockGD, stk_SinkronDokumen) take the lines as they are.
CREATE OR REPLACE PROCEDURE stk_PeriksaDokumen(pSumber VARCHAR(30), pNo VARCHAR(20))
READS SQL DATA
BEGIN
  DECLARE vKodeBrg VARCHAR(20) DEFAULT NULL;
  DECLARE vJumlah DECIMAL(19,4) DEFAULT 0;
  DECLARE vPesan VARCHAR(250);
  DECLARE vAda INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vAda = 0;

  CASE pSumber
    WHEN 'tr_beli_d' THEN
      SELECT 1, d.KodeBrg, stk_Jumlah(d.Jml, d.Konv) INTO vAda, vKodeBrg, vJumlah FROM tr_beli_d d
       WHERE d.NoBeli = pNo AND stk_BarisSalah(d.KodeBrg, stk_Jumlah(d.Jml, d.Konv)) ORDER BY d.ItemBeli LIMIT 1;
    WHEN 'tr_retbeli_d' THEN
      SELECT 1, d.KodeBrg, stk_Jumlah(d.Jml, d.Konv) INTO vAda, vKodeBrg, vJumlah FROM tr_retbeli_d d
       WHERE d.NoRetB = pNo AND stk_BarisSalah(d.KodeBrg, stk_Jumlah(d.Jml, d.Konv)) ORDER BY d.ItemRetB LIMIT 1;
    WHEN 'tr_jual_d' THEN
      SELECT 1, d.KodeBrg, stk_Jumlah(d.Jml, d.Konv) INTO vAda, vKodeBrg, vJumlah FROM tr_jual_d d
       WHERE d.NoJual = pNo AND stk_BarisSalah(d.KodeBrg, stk_Jumlah(d.Jml, d.Konv)) ORDER BY d.ItemJual LIMIT 1;
    WHEN 'tr_retjual_d' THEN
      SELECT 1, d.KodeBrg, stk_Jumlah(d.Jml, d.Konv) INTO vAda, vKodeBrg, vJumlah FROM tr_retjual_d d
       WHERE d.NoRetJ = pNo AND stk_BarisSalah(d.KodeBrg, stk_Jumlah(d.Jml, d.Konv)) ORDER BY d.ItemRetJ LIMIT 1;
    WHEN 'tr_koreksistc_d' THEN
      -- the differences count only when above zero (stk_Koreksi_PostDokumen)
      SELECT 1, d.KodeBrg, 1 INTO vAda, vKodeBrg, vJumlah FROM tr_koreksistc_d d
       WHERE d.NoKoreksi = pNo AND (IFNULL(d.SelisihLebih, 0) > 0 OR IFNULL(d.SelisihKurang, 0) > 0)
         AND stk_BarisSalah(d.KodeBrg, 1) ORDER BY d.ItemDet LIMIT 1;
    ELSE
      SET vAda = 0;
  END CASE;

  IF vAda = 1 AND vJumlah < 0 THEN
    SET vPesan = LEFT(CONCAT('Jumlah Barang ', IFNULL(vKodeBrg, ''), ' No ', IFNULL(pNo, ''),
                             ' Tidak Boleh Minus, Transaksi Tidak Dapat Disimpan ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  ELSEIF vAda = 1 THEN
    SET vPesan = LEFT(CONCAT('Kode Barang ', vKodeBrg, ' Tidak Ditemukan, Transaksi Tidak Dapat Disimpan ..!'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- Refuses a document line as it is stored, whoever writes it: the line
-- triggers of every document that moves stock outside the scripts (the cash
-- desk and its returns, damaged goods, warehouse transfers, production,
-- raw-material issues, kits) call it when a line comes or its item,
-- quantity or factor changes, with the rules StockAfter keeps for the
-- script documents: no quantity below zero (-5 would come back in as a
-- receipt without cost), no quantity beyond what a stock comes to
-- (stk_JumlahDiLuarBatas), and no movement of an item missing from the
-- master (its stock and cost would belong to no item). A line of 0 and a
-- line without item pass and move nothing. Stock going below zero is the
-- forms' matter (`JualStockMinus`), not a line's.
CREATE OR REPLACE PROCEDURE stk_PeriksaBaris(pNo VARCHAR(25), pKodeBrg VARCHAR(20), pJml DOUBLE, pKonv DOUBLE)
READS SQL DATA
BEGIN
  DECLARE vJumlah DOUBLE DEFAULT IFNULL(pJml, 0) * stk_Konv(pKonv);
  DECLARE vPesan VARCHAR(250) DEFAULT NULL;
  IF vJumlah < 0 THEN
    SET vPesan = CONCAT('Jumlah Barang ', IFNULL(pKodeBrg, ''), ' No ', IFNULL(pNo, ''),
                        ' Tidak Boleh Minus, Transaksi Tidak Dapat Disimpan ..!');
  ELSEIF stk_JumlahDiLuarBatas(vJumlah) THEN
    SET vPesan = CONCAT('Jumlah atau Nilai Barang ', IFNULL(pKodeBrg, ''),
                        ' Melebihi Batas, Transaksi Tidak Dapat Disimpan ..!');
  ELSEIF IFNULL(pKodeBrg, '') <> '' AND ROUND(vJumlah, 4) <> 0
         AND NOT EXISTS (SELECT 1 FROM tm_barang WHERE KodeBrg = pKodeBrg) THEN
    SET vPesan = CONCAT('Kode Barang ', pKodeBrg, ' Tidak Ditemukan, Transaksi Tidak Dapat Disimpan ..!');
  END IF;
  IF vPesan IS NOT NULL THEN
    SET vPesan = LEFT(vPesan, 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- The ledger source of a kind of StockBefore/StockAfter.
CREATE OR REPLACE FUNCTION stk_SumberJenis(pJenis VARCHAR(30)) RETURNS VARCHAR(30)
DETERMINISTIC NO SQL
BEGIN
  RETURN CASE LOWER(TRIM(IFNULL(pJenis, '')))
    WHEN 'pembelian' THEN 'tr_beli_d'
    WHEN 'returbeli' THEN 'tr_retbeli_d'
    WHEN 'penjualan' THEN 'tr_jual_d'
    WHEN 'returjual' THEN 'tr_retjual_d'
    WHEN 'koreksi' THEN 'tr_koreksistc_d'
    ELSE NULL END;
END$$

CREATE OR REPLACE PROCEDURE stk_SumberDokumen(pJenis VARCHAR(30), OUT pSumber VARCHAR(30))
READS SQL DATA
BEGIN
  DECLARE vPesan VARCHAR(250);
  SET pSumber = stk_SumberJenis(pJenis);
  IF pSumber IS NULL THEN
    SET vPesan = LEFT(CONCAT('StockBefore/StockAfter: jenis dokumen ', IFNULL(pJenis, ''), ' tidak dikenal'), 250);
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

-- Takes back the stock and cost effect that the document's ledger rows
-- carry, whatever happened to its lines since they were posted.
CREATE OR REPLACE PROCEDURE StockBefore(pJenis VARCHAR(30), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSumber VARCHAR(30);
  CALL stk_SumberDokumen(pJenis, vSumber);
  CALL stk_HapusDokumen(vSumber, NULL, pNo);
END$$

-- Applies the stock and cost effect of the document as it is stored now:
-- what is left of its earlier posting goes first, so a script that skipped
-- StockBefore still ends right; a cancelled document gets its reversals. A
-- line the books cannot carry refuses the document (stk_PeriksaDokumen).
CREATE OR REPLACE PROCEDURE StockAfter(pJenis VARCHAR(30), pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSumber VARCHAR(30);
  CALL stk_SumberDokumen(pJenis, vSumber);
  CALL stk_PeriksaDokumen(vSumber, pNo);
  CALL stk_SinkronDokumen(vSumber, NULL, pNo);
END$$

-- Purchase (D1): Jml x Konv into the line's warehouse on TglBeli, at
-- Harga x (1 - Disc/100) per base unit; cancelled: KX1 "BATAL BELI".
CREATE OR REPLACE PROCEDURE stk_Beli_PostDokumen(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(2);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vKet VARCHAR(300);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE vHarga DECIMAL(19,4);
  DECLARE cBaris CURSOR FOR
    SELECT m.TransBeli, d.ItemBeli, d.KodeBrg, d.KodeGd, DATE(m.TglBeli), m.TglBatal, m.NamaSupp,
           stk_Jumlah(d.Jml, d.Konv), ROUND(IFNULL(d.Harga, 0) * (1 - IFNULL(d.Disc, 0) / 100), 4)
      FROM tr_beli_m m JOIN tr_beli_d d ON d.NoBeli = m.NoBeli AND d.TransBeli = m.TransBeli
     WHERE m.NoBeli = pNo ORDER BY d.KodeBrg, d.KodeGd, d.ItemBeli;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vTgl, vBatal, vKet, vJumlah, vHarga;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_Gerak('tr_beli_d', 'Pembelian', 'D1', vTrans, pNo, vItem, vKodeBrg, vKodeGd, vTgl, vKet,
                   vJumlah, vHarga, vBatal, 'KX1', 'BATAL BELI');
  END LOOP;
  CLOSE cBaris;
END$$

-- Purchase return (K1): Jml x Konv out of the line's warehouse on TglRetB;
-- cancelled: DX1 "BATAL RETBELI".
CREATE OR REPLACE PROCEDURE stk_RetBeli_PostDokumen(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(2);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE cBaris CURSOR FOR
    SELECT m.TransRetB, d.ItemRetB, d.KodeBrg, d.KodeGd, m.TglRetB, m.TglBatal, stk_Jumlah(d.Jml, d.Konv)
      FROM tr_retbeli_m m JOIN tr_retbeli_d d ON d.NoRetB = m.NoRetB
     WHERE m.NoRetB = pNo ORDER BY d.KodeBrg, d.KodeGd, d.ItemRetB;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vTgl, vBatal, vJumlah;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_Gerak('tr_retbeli_d', 'ReturBeli', 'K1', vTrans, pNo, vItem, vKodeBrg, vKodeGd, vTgl, 'RETBELI',
                   -vJumlah, NULL, vBatal, 'DX1', 'BATAL RETBELI');
  END LOOP;
  CLOSE cBaris;
END$$

-- Wholesale invoice (K6): Jml x Konv out of the line's warehouse on TglJual
-- (the line's own factor counts, also on lines drawn from a sales order),
-- described by the customer's name and the salesman's code; cancelled: DX6
-- "BATAL JUAL".
CREATE OR REPLACE PROCEDURE stk_Jual_PostDokumen(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(2);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vKet VARCHAR(300);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE cBaris CURSOR FOR
    SELECT m.TransJual, d.ItemJual, d.KodeBrg, d.KodeGd, DATE(m.TglJual), m.TglBatal,
           stk_KetJual(m.NamaCust, m.KodeSales), stk_Jumlah(d.Jml, d.Konv)
      FROM tr_jual_m m JOIN tr_jual_d d ON d.NoJual = m.NoJual AND d.TransJual = m.TransJual
     WHERE m.NoJual = pNo ORDER BY d.KodeBrg, d.KodeGd, d.ItemJual;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vTgl, vBatal, vKet, vJumlah;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_Gerak('tr_jual_d', 'JualGrosir', 'K6', vTrans, pNo, vItem, vKodeBrg, vKodeGd, vTgl, vKet,
                   -vJumlah, NULL, vBatal, 'DX6', 'BATAL JUAL');
  END LOOP;
  CLOSE cBaris;
END$$

-- Sales return (D7): Jml x the invoice line's factor back into the line's
-- warehouse on TglRetJ, at the cost the invoice line left with (the return
-- line's HargaAVG, per unit of the invoice line, so divided by that factor);
-- described by the customer's name from the customer master; cancelled:
-- KX7 "BTL RETJUAL".
CREATE OR REPLACE PROCEDURE stk_RetJual_PostDokumen(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(2);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vTgl DATE;
  DECLARE vBatal DATETIME;
  DECLARE vKet VARCHAR(300);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE vHarga DECIMAL(19,4);
  DECLARE cBaris CURSOR FOR
    SELECT m.TransRetJ, d.ItemRetJ, d.KodeBrg, d.KodeGd, DATE(m.TglRetJ), m.TglBatal,
           (SELECT c.NamaCust FROM tm_customer c WHERE c.KodeCust = m.KodeCust LIMIT 1),
           stk_Jumlah(d.Jml, stk_KonvRetJual(d.NoJual, d.ItemJual, d.Konv)),
           ROUND(IFNULL(d.HargaAVG, 0) / stk_Konv(stk_KonvRetJual(d.NoJual, d.ItemJual, d.Konv)), 4)
      FROM tr_retjual_m m JOIN tr_retjual_d d ON d.NoRetJ = m.NoRetJ
     WHERE m.NoRetJ = pNo ORDER BY d.KodeBrg, d.KodeGd, d.ItemRetJ;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vTgl, vBatal, vKet, vJumlah, vHarga;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_Gerak('tr_retjual_d', 'ReturJual', 'D7', vTrans, pNo, vItem, vKodeBrg, vKodeGd, vTgl, vKet,
                   vJumlah, vHarga, vBatal, 'KX7', 'BTL RETJUAL');
  END LOOP;
  CLOSE cBaris;
END$$

-- Stock correction: SelisihLebih x Konv into the line's warehouse at the
-- line's Harga (D3), SelisihKurang x Konv out of it (K3), on TglKoreksi,
-- numbered "KR"-NoKoreksi. Corrections are never cancelled.
CREATE OR REPLACE PROCEDURE stk_Koreksi_PostDokumen(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vTgl DATE;
  DECLARE vKet VARCHAR(300);
  DECLARE vLebih DECIMAL(19,4);
  DECLARE vKurang DECIMAL(19,4);
  DECLARE vHarga DECIMAL(19,4);
  DECLARE cBaris CURSOR FOR
    SELECT d.ItemDet, d.KodeBrg, IFNULL(NULLIF(d.KodeGd, ''), m.KodeGDKoreksi), m.TglKoreksi,
           stk_KetKoreksi(m.Keterangan),
           IF(IFNULL(d.SelisihLebih, 0) > 0, stk_Jumlah(d.SelisihLebih, d.Konv), 0),
           IF(IFNULL(d.SelisihKurang, 0) > 0, stk_Jumlah(d.SelisihKurang, d.Konv), 0),
           ROUND(IFNULL(d.Harga, 0), 4)
      FROM tr_koreksistc_m m JOIN tr_koreksistc_d d ON d.NoKoreksi = m.NoKoreksi
     WHERE m.NoKoreksi = pNo ORDER BY d.KodeBrg, d.KodeGd, d.ItemDet;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vItem, vKodeBrg, vKodeGd, vTgl, vKet, vLebih, vKurang, vHarga;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_Gerak('tr_koreksistc_d', 'KoreksiTambah', 'D3', 'KR', pNo, vItem, vKodeBrg, vKodeGd, vTgl, vKet,
                   vLebih, vHarga, NULL, NULL, NULL);
    CALL stk_GerakUrut('tr_koreksistc_d', 'KoreksiKurang', 'K3', 'KR', pNo, vItem, 1, vKodeBrg, vKodeGd, vTgl, vKet,
                       -vKurang, NULL, NULL, NULL, NULL);
  END LOOP;
  CLOSE cBaris;
END$$

-- Damaged goods (KB): Jumlah x Konv out of KodeGdAsal on TglBuangGd,
-- numbered "BR"-NoBuangGd; cancelled: DXB "BATAL BARANG RSK". A line stored
-- before its header is dated today until the header comes.
CREATE OR REPLACE PROCEDURE stk_BuangGd_PostBaris(pNo VARCHAR(20), pItem INT, pKodeBrg VARCHAR(20),
                                                  pKodeGd VARCHAR(10), pJumlah DOUBLE, pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vBatal DATETIME DEFAULT NULL;
  DECLARE vKet VARCHAR(300) DEFAULT 'BARANG RUSAK';
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT DATE(TglBuangGd), TglBatal INTO vTgl, vBatal FROM tr_buanggd_m WHERE NoBuangGd = pNo LIMIT 1;
  CALL stk_Gerak('tr_buanggd_d', 'BarangRusak', 'KB', 'BR', pNo, pItem, pKodeBrg, pKodeGd, vTgl, vKet,
                 -stk_Jumlah(pJumlah, pKonv), NULL, vBatal, 'DXB', 'BATAL BARANG RSK');
END$$

CREATE OR REPLACE PROCEDURE stk_BuangGd_PostDokumen(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE cBaris CURSOR FOR
    SELECT ItemDet, KodeBrg, KodeGdAsal, Jumlah, Konv FROM tr_buanggd_d WHERE NoBuangGd = pNo ORDER BY ItemDet;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vItem, vKodeBrg, vKodeGd, vJml, vKonv;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_BuangGd_PostBaris(pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv);
  END LOOP;
  CLOSE cBaris;
END$$

-- Warehouse transfer (K11): Jumlah x Konv out of KodeGdAsal and into
-- KodeGdTujuan on TglPindahGd, numbered "MG"-NoPindahGd; no cost effect. A
-- cancelled transfer gets both rows reversed (DX11 / KX11).
CREATE OR REPLACE PROCEDURE stk_PindahGd_PostBaris(pNo VARCHAR(20), pItem INT, pKodeBrg VARCHAR(20),
                                                   pAsal VARCHAR(10), pTujuan VARCHAR(10), pJumlah DOUBLE,
                                                   pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vBatal DATETIME DEFAULT NULL;
  DECLARE vJumlah DECIMAL(19,4) DEFAULT stk_Jumlah(pJumlah, pKonv);
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT DATE(TglPindahGd), TglBatal INTO vTgl, vBatal FROM tr_pindahgd_m WHERE NoPindahGd = pNo LIMIT 1;
  CALL stk_Gerak('tr_pindahgd_d', 'MutasiGudang', 'K11', 'MG', pNo, pItem, pKodeBrg, pAsal, vTgl,
                 CONCAT('Mutasi Keluar Ke ', IFNULL(pTujuan, '')), -vJumlah, NULL, vBatal, 'DX11', 'BATAL MUTASI GD');
  CALL stk_GerakUrut('tr_pindahgd_d', 'MutasiGudang', 'K11', 'MG', pNo, pItem, 1, pKodeBrg, pTujuan, vTgl,
                 CONCAT('Mutasi Masuk dr ', IFNULL(pAsal, '')), vJumlah, NULL, vBatal, 'KX11', 'BATAL MUTASI GD');
END$$

CREATE OR REPLACE PROCEDURE stk_PindahGd_PostDokumen(pNo VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vAsal VARCHAR(10);
  DECLARE vTujuan VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE cBaris CURSOR FOR
    SELECT ItemDet, KodeBrg, KodeGdAsal, KodeGdTujuan, Jumlah, Konv FROM tr_pindahgd_d
     WHERE NoPindahGd = pNo ORDER BY ItemDet;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vItem, vKodeBrg, vAsal, vTujuan, vJml, vKonv;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_PindahGd_PostBaris(pNo, vItem, vKodeBrg, vAsal, vTujuan, vJml, vKonv);
  END LOOP;
  CLOSE cBaris;
END$$

-- Production materials (K2): Jml x Konv out of the line's warehouse on
-- TglProduksi, numbered TransProd-NoProduksi.
CREATE OR REPLACE PROCEDURE stk_Produksi_PostBaris(pTrans VARCHAR(5), pNo VARCHAR(25), pItem INT,
                                                   pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pJml DOUBLE,
                                                   pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vKet VARCHAR(300) DEFAULT 'Bahan Produksi';
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT TglProduksi INTO vTgl FROM tr_hasilproduksi_m WHERE TransProd = pTrans AND NoProduksi = pNo LIMIT 1;
  CALL stk_Gerak('tr_hasilproduksi_d', 'BahanProduksi', 'K2', pTrans, pNo, pItem, pKodeBrg, pKodeGd, vTgl, vKet,
                 -stk_Jumlah(pJml, pKonv), NULL, NULL, NULL, NULL);
END$$

CREATE OR REPLACE PROCEDURE stk_Produksi_PostDokumen(pTrans VARCHAR(5), pNo VARCHAR(25))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(5);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE cBaris CURSOR FOR
    SELECT TransProd, ItemBrg, KodeBrg, KodeGd, Jml, Konv FROM tr_hasilproduksi_d
     WHERE (pTrans IS NULL OR TransProd = pTrans) AND NoProduksi = pNo ORDER BY ItemBrg;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vJml, vKonv;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_Produksi_PostBaris(vTrans, pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv);
  END LOOP;
  CLOSE cBaris;
END$$

-- Production result (D2): the finished item KodeProduk, JmlProduksi as
-- stored, into the header's KodeGD on TglProduksi, line 0, at Nilai /
-- JmlProduksi per unit (no cost effect for a quantity of 0).
CREATE OR REPLACE PROCEDURE stk_HasilProduksi_Post(pTrans VARCHAR(5), pNo VARCHAR(25))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(5);
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vTgl DATE;
  DECLARE vKet VARCHAR(300);
  DECLARE vJumlah DECIMAL(19,4);
  DECLARE vHarga DECIMAL(19,4);
  DECLARE cHeader CURSOR FOR
    SELECT TransProd, KodeProduk, KodeGD, TglProduksi, 'Hasil Produksi',
           ROUND(IFNULL(JmlProduksi, 0), 4),
           IF(IFNULL(JmlProduksi, 0) = 0, NULL, ROUND(IFNULL(Nilai, 0) / JmlProduksi, 4))
      FROM tr_hasilproduksi_m WHERE (pTrans IS NULL OR TransProd = pTrans) AND NoProduksi = pNo;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cHeader;
  header: LOOP
    FETCH cHeader INTO vTrans, vKodeBrg, vKodeGd, vTgl, vKet, vJumlah, vHarga;
    IF vSelesai THEN LEAVE header; END IF;
    CALL stk_Gerak('tr_hasilproduksi_m', 'HasilProduksi', 'D2', vTrans, pNo, 0, vKodeBrg, vKodeGd, vTgl, vKet,
                   vJumlah, vHarga, NULL, NULL, NULL);
  END LOOP;
  CLOSE cHeader;
END$$

-- Raw-material issue (K15): Jml x Konv out of the line's warehouse on Tglbb,
-- numbered Transbb-Nobb.
CREATE OR REPLACE PROCEDURE stk_BahanKeluar_PostBaris(pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT,
                                                      pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pJml DOUBLE,
                                                      pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT Tglbb INTO vTgl FROM tr_bbKeluar_m WHERE Transbb = pTrans AND Nobb = pNo LIMIT 1;
  CALL stk_Gerak('tr_bbkeluar_d', 'BahanKeluar', 'K15', pTrans, pNo, pItem, pKodeBrg, pKodeGd, vTgl,
                 'BAHAN BAKU KELUAR', -stk_Jumlah(pJml, pKonv), NULL, NULL, NULL, NULL);
END$$

CREATE OR REPLACE PROCEDURE stk_BahanKeluar_PostDokumen(pTrans VARCHAR(2), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(2);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE cBaris CURSOR FOR
    SELECT Transbb, Itembb, KodeBrg, KodeGd, Jml, Konv FROM tr_bbKeluar_d
     WHERE (pTrans IS NULL OR Transbb = pTrans) AND Nobb = pNo ORDER BY Itembb;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vJml, vKonv;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_BahanKeluar_PostBaris(vTrans, pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv);
  END LOOP;
  CLOSE cBaris;
END$$

-- Kit sale (K8): Jml x Konv out of the line's warehouse on TglJual;
-- cancelled: DX8 "BTL JUAL RKT".
CREATE OR REPLACE PROCEDURE stk_JualRakitan_PostBaris(pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT,
                                                      pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pJml DOUBLE,
                                                      pKonv DOUBLE)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vBatal DATETIME DEFAULT NULL;
  DECLARE vKet VARCHAR(300) DEFAULT '';
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT TglJual, TglBatal, IFNULL(NamaCust, '') INTO vTgl, vBatal, vKet
    FROM tr_jualrakitan_m WHERE TransJual = pTrans AND NoJual = pNo LIMIT 1;
  CALL stk_Gerak('tr_jualrakitan_d', 'JualRakitan', 'K8', pTrans, pNo, pItem, pKodeBrg, pKodeGd, vTgl, vKet,
                 -stk_Jumlah(pJml, pKonv), NULL, vBatal, 'DX8', 'BTL JUAL RKT');
END$$

CREATE OR REPLACE PROCEDURE stk_JualRakitan_PostDokumen(pTrans VARCHAR(2), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(2);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE cBaris CURSOR FOR
    SELECT TransJual, ItemJual, KodeBrg, KodeGd, Jml, Konv FROM tr_jualrakitan_d
     WHERE (pTrans IS NULL OR TransJual = pTrans) AND NoJual = pNo ORDER BY ItemJual;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vJml, vKonv;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_JualRakitan_PostBaris(vTrans, pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv);
  END LOOP;
  CLOSE cBaris;
END$$

-- Kit sale return (D9): Jml x Konv back into the line's warehouse on
-- TglRetJ, at the cost the kit sale line left with (its HargaAvg per base
-- unit; the current average when that line is gone); cancelled: KX9
-- "BTL RETJUAL RKT".
CREATE OR REPLACE PROCEDURE stk_RetRakitan_PostBaris(pTrans VARCHAR(2), pNo VARCHAR(11), pItem INT,
                                                     pKodeBrg VARCHAR(20), pKodeGd VARCHAR(10), pJml DOUBLE,
                                                     pKonv DOUBLE, pTransJual VARCHAR(2), pNoJual VARCHAR(11),
                                                     pItemJual INT)
MODIFIES SQL DATA
BEGIN
  DECLARE vTgl DATE DEFAULT CURDATE();
  DECLARE vBatal DATETIME DEFAULT NULL;
  DECLARE vHarga DECIMAL(19,4) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT TglRetJ, TglBatal INTO vTgl, vBatal FROM tr_retjualrakitan_m
   WHERE TransRetJ = pTrans AND NoRetJ = pNo LIMIT 1;
  SELECT ROUND(IFNULL(HargaAvg, 0) / stk_Konv(Konv), 4) INTO vHarga FROM tr_jualrakitan_d
   WHERE NoJual = pNoJual AND ItemJual = pItemJual AND (pTransJual IS NULL OR TransJual = pTransJual) LIMIT 1;
  IF vHarga IS NULL THEN
    SELECT IFNULL(HargaAvg, 0) INTO vHarga FROM tm_barang WHERE KodeBrg = pKodeBrg LIMIT 1;
  END IF;
  CALL stk_Gerak('tr_retjualrakitan_d', 'ReturRakitan', 'D9', pTrans, pNo, pItem, pKodeBrg, pKodeGd, vTgl,
                 'RETUR JUAL RAKITAN', stk_Jumlah(pJml, pKonv), vHarga, vBatal, 'KX9', 'BTL RETJUAL RKT');
END$$

CREATE OR REPLACE PROCEDURE stk_RetRakitan_PostDokumen(pTrans VARCHAR(2), pNo VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vSelesai INT DEFAULT 0;
  DECLARE vTrans VARCHAR(2);
  DECLARE vItem INT;
  DECLARE vKodeBrg VARCHAR(20);
  DECLARE vKodeGd VARCHAR(10);
  DECLARE vJml DOUBLE;
  DECLARE vKonv DOUBLE;
  DECLARE vTransJual VARCHAR(2);
  DECLARE vNoJual VARCHAR(11);
  DECLARE vItemJual INT;
  DECLARE cBaris CURSOR FOR
    SELECT TransRetJ, ItemRetJ, KodeBrg, KodeGd, Jml, Konv, TransJual, NoJual, ItemJual FROM tr_retjualrakitan_d
     WHERE (pTrans IS NULL OR TransRetJ = pTrans) AND NoRetJ = pNo ORDER BY ItemRetJ;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vSelesai = 1;
  OPEN cBaris;
  baris: LOOP
    FETCH cBaris INTO vTrans, vItem, vKodeBrg, vKodeGd, vJml, vKonv, vTransJual, vNoJual, vItemJual;
    IF vSelesai THEN LEAVE baris; END IF;
    CALL stk_RetRakitan_PostBaris(vTrans, pNo, vItem, vKodeBrg, vKodeGd, vJml, vKonv, vTransJual, vNoJual,
                                  vItemJual);
  END LOOP;
  CLOSE cBaris;
END$$

DELIMITER ;
