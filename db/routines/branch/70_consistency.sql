SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The branch's books against the rules the engine keeps, for the branch's
-- administrator (scripts/db-check runs it) and the tests:
--   stk_RataKartu      the average cost an item's card replays to,
--   stk_HargaAvgUlang  sets items' average cost to that replay,
--   CekKonsistensi     lists every row that breaks one of the rules.

DELIMITER $$

-- The average cost of one base unit of pKodeBrg after the last row of its
-- card (tr_kartuStock: every ledger row in date order, replayed with the
-- rule of stk_Biaya), or NULL when no ledger row of the item carries a cost:
-- then the item's cost is the one its master was given. Leaves the card in
-- this session's tr_kartuStock.
CREATE OR REPLACE PROCEDURE stk_RataKartu(pKodeBrg VARCHAR(20), OUT pRata DECIMAL(19,4))
MODIFIES SQL DATA
BEGIN
  SET pRata = NULL;
  IF EXISTS (SELECT 1 FROM tr_kartustock_new WHERE KodeBrg = pKodeBrg AND HargaSatuan IS NOT NULL) THEN
    CALL stk_KartuStock(pKodeBrg, NULL, NULL);
    SELECT HargaAVG INTO pRata FROM tr_kartuStock ORDER BY Urut DESC LIMIT 1;
  END IF;
END$$

-- Sets tm_barang.HargaAvg of one item (NULL: of every item whose ledger
-- carries a cost) to its card's replay, as "Update HPP" does for one item
-- (the larger units' costs follow by the item's trigger). For a branch
-- whose documents were saved out of date order, a loaded demo among them.
CREATE OR REPLACE PROCEDURE stk_HargaAvgUlang(pKodeBrg VARCHAR(20))
MODIFIES SQL DATA
BEGIN
  DECLARE vRata DECIMAL(19,4);
  FOR b IN (SELECT DISTINCT KodeBrg FROM tr_kartustock_new
             WHERE HargaSatuan IS NOT NULL AND (pKodeBrg IS NULL OR KodeBrg = pKodeBrg)
             ORDER BY KodeBrg) DO
    CALL stk_RataKartu(b.KodeBrg, vRata);
    UPDATE tm_barang SET HargaAvg = vRata WHERE KodeBrg = b.KodeBrg AND NOT (HargaAvg <=> vRata);
  END FOR;
END$$

-- Every row of the branch that breaks one of the engine's rules, as one
-- result set (Aturan, Kunci, Kolom, Tercatat, Hitungan): no row means the
-- books hold. The rules:
--   'Stock'       a stock row (item / warehouse) is the sum of its ledger
--                 rows: StockAkhir against that sum;
--   'Piutang'     each of a customer's five receivable caches is its recount
--                 (mtr_HitungPiutang);
--   'Hutang'      a supplier's payable is its recount (mtr_HitungHutang);
--   'Jurnal'      a journal (kind, number, date) balances: its debit
--                 against its credit;
--   'JurnalBulan' the kept movements equal the lines: an account's month
--                 (year-month account) of tjurnal_bulan against the recount
--                 of its counted lines, debit and credit each;
--   'HargaAvg'    an item's average cost is its card's replay
--                 (stk_RataKartu), to the cent;
--   'HargaBaris'  a sale line that moved stock (a wholesale invoice, a
--                 retail sale or a kit sale, not cancelled) has a cost: its
--                 HargaAvg is set, and not 0 while its item has an average
--                 (Hitungan: the item's average now);
--   'JurnalHpp'   a wholesale invoice's journal books its cost of goods: the
--                 debit on the "Hpp" account against the sum of its lines'
--                 Jml x HargaAvg;
--   'TanpaBaris'  a document has lines: the header table and number, the
--                 line table in Kolom;
--   'Dilunasi'    what settled a wholesale invoice, as the invoice keeps it
--                 (tr_jual_m.Dilunasi, when kept), is its count
--                 (tr_jual_dilunasi), to the last decimal;
--   'NotaSendiri' whether a payment allocation or a return names an invoice
--                 of its own customer, as the row keeps it (NotaSendiri,
--                 when kept), is its count (mtr_NotaSendiri);
--   'Antrian'     every stock effect the shared database queued for this
--                 branch is applied: a queue row set aside (the source and
--                 the document; TerapkanAntrianStock) is not.
-- Amounts differ when they are half a cent or more apart. Reads only; the
-- recounts go into this session's temporary tables. At read committed
-- (scripts/db-check sets it) it takes no lock a saving desk waits for; a
-- document saved while the check runs can then show as a break, which a
-- second run no longer shows.
CREATE OR REPLACE PROCEDURE CekKonsistensi()
MODIFIES SQL DATA
BEGIN
  DECLARE vRata DECIMAL(19,4);

  -- The breaks of one run, in a table of its own: a broken branch can have
  -- many, and an InnoDB temporary table that is only emptied keeps every
  -- deleted row (purge never visits temporary tables).
  DROP TEMPORARY TABLE IF EXISTS tmp_konsistensi;
  CREATE TEMPORARY TABLE tmp_konsistensi (
    Urut     INT           NOT NULL AUTO_INCREMENT,
    Aturan   VARCHAR(20)   NOT NULL,
    Kunci    VARCHAR(80)   NOT NULL,
    Kolom    VARCHAR(30)   NOT NULL,
    Tercatat DECIMAL(19,4) NULL,
    Hitungan DECIMAL(19,4) NULL,
    PRIMARY KEY (Urut)
  ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

  -- Stock rows and ledger pairs, either without the other.
  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'Stock', CONCAT(p.KodeBrg, ' / ', p.KodeGd), 'StockAkhir', s.StockAkhir, IFNULL(k.Jumlah, 0)
    FROM (SELECT KodeBrg, KodeGd FROM tm_stockbrg UNION SELECT KodeBrg, KodeGD FROM tr_kartustock_new) p
    LEFT JOIN tm_stockbrg s ON s.KodeBrg = p.KodeBrg AND s.KodeGd = p.KodeGd
    LEFT JOIN (SELECT KodeBrg, KodeGD, SUM(Debet - Kredit) AS Jumlah FROM tr_kartustock_new
                GROUP BY KodeBrg, KodeGD) k ON k.KodeBrg = p.KodeBrg AND k.KodeGD = p.KodeGd
   WHERE IFNULL(s.StockAkhir, 0) <> IFNULL(k.Jumlah, 0)
   ORDER BY p.KodeBrg, p.KodeGd;

  CALL mtr_HitungPiutang(NULL, NULL, NULL, NULL);
  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'Piutang', x.KodeCust, x.Kolom, x.Tercatat, x.Hitungan
    FROM (SELECT c.KodeCust, k.Kolom, k.Urut,
                 CASE k.Kolom WHEN 'Piutang' THEN c.Piutang WHEN 'PiutangGalvalum' THEN c.PiutangGalvalum
                              WHEN 'PiutangNon' THEN c.PiutangNon WHEN 'PiutangDivisi1' THEN c.PiutangDivisi1
                              ELSE c.PiutangDivisi2 END AS Tercatat,
                 IFNULL(CASE k.Kolom WHEN 'Piutang' THEN t.Piutang WHEN 'PiutangGalvalum' THEN t.PiutangGalvalum
                                     WHEN 'PiutangNon' THEN t.PiutangNon WHEN 'PiutangDivisi1' THEN t.PiutangDivisi1
                                     ELSE t.PiutangDivisi2 END, 0) AS Hitungan
            FROM tm_customer c
            LEFT JOIN tmp_piutang t ON t.KodeCust = c.KodeCust
           CROSS JOIN (          SELECT 1 AS Urut, 'Piutang' AS Kolom
                       UNION ALL SELECT 2, 'PiutangGalvalum'
                       UNION ALL SELECT 3, 'PiutangNon'
                       UNION ALL SELECT 4, 'PiutangDivisi1'
                       UNION ALL SELECT 5, 'PiutangDivisi2') k) x
   WHERE ABS(IFNULL(x.Tercatat, 0) - x.Hitungan) >= 0.005
   ORDER BY x.KodeCust, x.Urut;

  CALL mtr_HitungHutang(NULL, NULL, NULL, NULL);
  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'Hutang', s.KodeSupp, 'Hutang', s.Hutang, IFNULL(t.Hutang, 0)
    FROM tm_supplier s LEFT JOIN tmp_hutang t ON t.KodeSupp = s.KodeSupp
   WHERE ABS(IFNULL(s.Hutang, 0) - IFNULL(t.Hutang, 0)) >= 0.005
   ORDER BY s.KodeSupp;

  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'Jurnal', CONCAT(Jns_jurnal, ' ', No_bukti, ' ', Tanggal), 'Debet / Kredit', SUM(Debet), SUM(Kredit)
    FROM tjurnal_d
   GROUP BY Jns_jurnal, No_bukti, Tanggal
  HAVING ABS(SUM(Debet) - SUM(Kredit)) >= 0.005
   ORDER BY Jns_jurnal, No_bukti, Tanggal;

  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'JurnalBulan', CONCAT(x.Tahun, '-', LPAD(x.Bulan, 2, '0'), ' ', x.Kode_perk), s.Kolom,
         IF(s.Urut = 1, SUM(x.KDebet), SUM(x.KKredit)), IF(s.Urut = 1, SUM(x.HDebet), SUM(x.HKredit))
    FROM (          SELECT Tahun, Bulan, Kode_perk, Debet AS KDebet, Kredit AS KKredit, 0 AS HDebet, 0 AS HKredit
                      FROM tjurnal_bulan
          UNION ALL SELECT YEAR(d.Tanggal), MONTH(d.Tanggal), d.Kode_perk, 0, 0, d.Debet, d.Kredit
                      FROM tjurnal_d d
                      JOIN tjurnal_m m ON m.Jns_jurnal = d.Jns_jurnal AND m.No_bukti = d.No_bukti
                                      AND m.Tgl_validasi = d.Tanggal AND m.Tanggal = d.Tanggal
                     WHERE d.Tanggal > '0000-00-00') x
   CROSS JOIN (SELECT 1 AS Urut, 'Debet' AS Kolom UNION ALL SELECT 2, 'Kredit') s
   GROUP BY x.Tahun, x.Bulan, x.Kode_perk, s.Urut
  HAVING ABS(IF(s.Urut = 1, SUM(x.KDebet) - SUM(x.HDebet), SUM(x.KKredit) - SUM(x.HKredit))) >= 0.005
   ORDER BY x.Tahun, x.Bulan, x.Kode_perk, s.Urut;

  FOR b IN (SELECT b.KodeBrg, b.HargaAvg FROM tm_barang b
             WHERE EXISTS (SELECT 1 FROM tr_kartustock_new k WHERE k.KodeBrg = b.KodeBrg AND k.HargaSatuan IS NOT NULL)
             ORDER BY b.KodeBrg) DO
    CALL stk_RataKartu(b.KodeBrg, vRata);
    IF ABS(IFNULL(b.HargaAvg, 0) - IFNULL(vRata, 0)) >= 0.005 THEN
      INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
      VALUES ('HargaAvg', b.KodeBrg, 'HargaAvg', b.HargaAvg, vRata);
    END IF;
  END FOR;

  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'HargaBaris', CONCAT(x.Sumber, ' ', x.Kode, '-', x.Nomor, ' / ', x.Item), 'HargaAvg', x.Harga, b.HargaAvg
    FROM (          SELECT 1 AS Urut, 'tr_jual_d' AS Sumber, TransJual AS Kode, NoJual AS Nomor, ItemJual AS Item,
                           KodeBrg, HargaAvg AS Harga FROM tr_jual_d
          UNION ALL SELECT 2, 'tr_jualr_d', TransRetail, NoJualR, ItemJual, KodeBrg, hargaavg FROM tr_jualr_d
          UNION ALL SELECT 3, 'tr_jualrakitan_d', TransJual, NoJual, ItemJual, KodeBrg, HargaAvg
                      FROM tr_jualrakitan_d) x
    JOIN tm_barang b ON b.KodeBrg = x.KodeBrg
   WHERE (x.Harga IS NULL OR (x.Harga = 0 AND IFNULL(b.HargaAvg, 0) <> 0))
     AND EXISTS (SELECT 1 FROM tr_kartustock_new k
                  WHERE k.Sumber = x.Sumber AND k.TransID = x.Kode AND k.NoTrans = x.Nomor AND k.NoItemTrans = x.Item
                    AND k.Batal = 0)
     AND NOT EXISTS (SELECT 1 FROM tr_kartustock_new k
                      WHERE k.Sumber = x.Sumber AND k.TransID = x.Kode AND k.NoTrans = x.Nomor
                        AND k.NoItemTrans = x.Item AND k.Batal = 1)
   ORDER BY x.Urut, x.Kode, x.Nomor, x.Item;

  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'JurnalHpp', CONCAT('tr_jual_m ', m.TransJual, '-', m.NoJual), 'Hpp', IFNULL(h.Hpp, 0), c.Biaya
    FROM tr_jual_m m
    JOIN (SELECT TransJual, NoJual, SUM(ROUND(IFNULL(Jml, 0) * IFNULL(HargaAvg, 0), 4)) AS Biaya
            FROM tr_jual_d GROUP BY TransJual, NoJual) c ON c.TransJual = m.TransJual AND c.NoJual = m.NoJual
    JOIN tjurnal_m j ON j.Jns_jurnal = 'JK' AND j.Sandi_Trans_Id = m.TransJual AND j.Nobukti_Rtl = m.NoJual
    LEFT JOIN (SELECT Jns_jurnal, No_bukti, Tanggal, SUM(Debet) AS Hpp FROM tjurnal_d
                WHERE Kode_perk = jrn_Setting('AutoJurnal', 'Hpp')
                GROUP BY Jns_jurnal, No_bukti, Tanggal) h
      ON h.Jns_jurnal = j.Jns_jurnal AND h.No_bukti = j.No_bukti AND h.Tanggal = j.Tgl_validasi
   WHERE NOT stk_IsBatal(m.TglBatal) AND ABS(IFNULL(h.Hpp, 0) - c.Biaya) >= 0.005
   ORDER BY m.TransJual, m.NoJual;

  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'Dilunasi', CONCAT('tr_jual_m ', a.TransJual, '-', a.NoJual), 'Dilunasi', a.Dilunasi, IFNULL(v.Dilunasi, 0)
    FROM tr_jual_m a
    LEFT JOIN tr_jual_dilunasi v ON v.TransJual = a.TransJual AND v.NoJual = a.NoJual
   WHERE a.Dilunasi IS NOT NULL AND a.Dilunasi <> IFNULL(v.Dilunasi, 0)
   ORDER BY a.TransJual, a.NoJual;

  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
  SELECT 'NotaSendiri', x.Kunci, 'NotaSendiri', x.NotaSendiri, x.Hitungan
    FROM (SELECT 1 AS Urut, CONCAT('tr_scrbayarjual ', s.NoBayarJ, ' / ', s.ItemSBayarJ) AS Kunci, s.NotaSendiri,
                 mtr_NotaSendiri(s.TransJual, s.NoJual, p.KodeCust) AS Hitungan, s.NoBayarJ AS Nomor, s.ItemSBayarJ AS Item
            FROM tr_scrbayarjual s JOIN tr_bayarjual_m p ON p.NoBayarJ = s.NoBayarJ
           WHERE s.NotaSendiri IS NOT NULL
          UNION ALL
          SELECT 2, CONCAT('tr_retjual_m ', r.NoRetJ), r.NotaSendiri, mtr_NotaSendiri(r.TransJual, r.NoJual, r.KodeCust),
                 r.NoRetJ, 0
            FROM tr_retjual_m r
           WHERE r.NotaSendiri IS NOT NULL) x
   WHERE x.NotaSendiri <> x.Hitungan
   ORDER BY x.Urut, x.Nomor, x.Item;

  -- The documents with lines of items or of payment: a header alone. Each
  -- kind: its header and line tables, its number and, when the number is
  -- unique only with it, its code (both in the header and the lines).
  FOR t IN (          SELECT 1 AS Urut, 'tr_jual_m' AS Induk, 'tr_jual_d' AS Baris, 'TransJual' AS Kode, 'NoJual' AS Nomor
            UNION ALL SELECT 2, 'tr_jualr_m', 'tr_jualr_d', 'TransRetail', 'NoJualR'
            UNION ALL SELECT 3, 'tr_retjual_m', 'tr_retjual_d', NULL, 'NoRetJ'
            UNION ALL SELECT 4, 'tr_retjualr_m', 'tr_retjualr_d', 'TransRetJ', 'NoRetJ'
            UNION ALL SELECT 5, 'tr_beli_m', 'tr_beli_d', 'TransBeli', 'NoBeli'
            UNION ALL SELECT 6, 'tr_retbeli_m', 'tr_retbeli_d', NULL, 'NoRetB'
            UNION ALL SELECT 7, 'tr_koreksistc_m', 'tr_koreksistc_d', NULL, 'NoKoreksi'
            UNION ALL SELECT 8, 'tr_pindahgd_m', 'tr_pindahgd_d', NULL, 'NoPindahGd'
            UNION ALL SELECT 9, 'tr_buanggd_m', 'tr_buanggd_d', NULL, 'NoBuangGd'
            UNION ALL SELECT 10, 'tr_hasilproduksi_m', 'tr_hasilproduksi_d', 'TransProd', 'NoProduksi'
            UNION ALL SELECT 11, 'tr_bbkeluar_m', 'tr_bbkeluar_d', 'Transbb', 'Nobb'
            UNION ALL SELECT 12, 'tr_jualrakitan_m', 'tr_jualrakitan_d', 'TransJual', 'NoJual'
            UNION ALL SELECT 13, 'tr_retjualrakitan_m', 'tr_retjualrakitan_d', 'TransRetJ', 'NoRetJ'
            UNION ALL SELECT 14, 'tr_pojual_m', 'tr_pojual_d', NULL, 'NoPO'
            UNION ALL SELECT 15, 'tr_pojualrakitan_m', 'tr_pojualrakitan_d', NULL, 'NoPo'
            UNION ALL SELECT 16, 'tr_pobeli_m', 'tr_pobeli_d', NULL, 'NoPO'
            UNION ALL SELECT 17, 'tr_bayarjual_m', 'tr_bayarjual_d', NULL, 'NoBayarJ'
            UNION ALL SELECT 18, 'tr_bayarbeli_m', 'tr_bayarbeli_d', NULL, 'NoBayarB'
            UNION ALL SELECT 19, 'tr_bayarjualrakitan_m', 'tr_bayarjualrakitan_d', NULL, 'NoBayarJ'
            ORDER BY Urut) DO
    SET @velmora_cek_sql = CONCAT(
      'INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat) SELECT ''TanpaBaris'', CONCAT(''', t.Induk, ' '', ',
      IF(t.Kode IS NULL, '', CONCAT('m.', t.Kode, ', ''-'', ')), 'm.', t.Nomor, '), ''', t.Baris, ''', 0',
      ' FROM ', t.Induk, ' m WHERE NOT EXISTS (SELECT 1 FROM ', t.Baris, ' d WHERE d.', t.Nomor, ' = m.', t.Nomor,
      IF(t.Kode IS NULL, '', CONCAT(' AND d.', t.Kode, ' = m.', t.Kode)), ')',
      ' ORDER BY ', IF(t.Kode IS NULL, '', CONCAT('m.', t.Kode, ', ')), 'm.', t.Nomor);
    PREPARE cek_stmt FROM @velmora_cek_sql;
    EXECUTE cek_stmt;
    DEALLOCATE PREPARE cek_stmt;
  END FOR;
  SET @velmora_cek_sql = CONCAT(
    'INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom) SELECT ''Antrian'', CONCAT(Sumber, '' '', NoDokumen),',
    ' ''TglTunda'' FROM ', stk_DbShared(), '.tb_antrian_stock WHERE DatabaseName = DATABASE() AND TglProses IS NULL',
    ' AND TglTunda IS NOT NULL ORDER BY ID');
  PREPARE cek_stmt FROM @velmora_cek_sql;
  EXECUTE cek_stmt;
  DEALLOCATE PREPARE cek_stmt;
  SET @velmora_cek_sql = NULL;

  SELECT Aturan, Kunci, Kolom, Tercatat, Hitungan FROM tmp_konsistensi ORDER BY Urut;
END$$

DELIMITER ;
