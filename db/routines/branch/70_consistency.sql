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
--   'HargaAvg'    an item's average cost is its card's replay
--                 (stk_RataKartu), to the cent;
--   'TanpaBaris'  a document has lines: the header table and number, the
--                 line table in Kolom.
-- Amounts differ when they are half a cent or more apart. Reads only; the
-- recounts go into this session's temporary tables. At read committed
-- (scripts/db-check sets it) it takes no lock a saving desk waits for; a
-- document saved while the check runs can then show as a break, which a
-- second run no longer shows.
CREATE OR REPLACE PROCEDURE CekKonsistensi()
MODIFIES SQL DATA
BEGIN
  DECLARE vRata DECIMAL(19,4);

  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_konsistensi (
    Urut     INT           NOT NULL AUTO_INCREMENT,
    Aturan   VARCHAR(20)   NOT NULL,
    Kunci    VARCHAR(80)   NOT NULL,
    Kolom    VARCHAR(30)   NOT NULL,
    Tercatat DECIMAL(19,4) NULL,
    Hitungan DECIMAL(19,4) NULL,
    PRIMARY KEY (Urut)
  ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  DELETE FROM tmp_konsistensi;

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

  FOR b IN (SELECT b.KodeBrg, b.HargaAvg FROM tm_barang b
             WHERE EXISTS (SELECT 1 FROM tr_kartustock_new k WHERE k.KodeBrg = b.KodeBrg AND k.HargaSatuan IS NOT NULL)
             ORDER BY b.KodeBrg) DO
    CALL stk_RataKartu(b.KodeBrg, vRata);
    IF ABS(IFNULL(b.HargaAvg, 0) - IFNULL(vRata, 0)) >= 0.005 THEN
      INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat, Hitungan)
      VALUES ('HargaAvg', b.KodeBrg, 'HargaAvg', b.HargaAvg, vRata);
    END IF;
  END FOR;

  -- The documents with lines of items or of payment: a header alone.
  INSERT INTO tmp_konsistensi (Aturan, Kunci, Kolom, Tercatat)
  SELECT 'TanpaBaris', x.Kunci, x.Kolom, 0
    FROM (
      SELECT CONCAT('tr_jual_m ', m.TransJual, '-', m.NoJual) AS Kunci, 'tr_jual_d' AS Kolom FROM tr_jual_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_jual_d d WHERE d.TransJual = m.TransJual AND d.NoJual = m.NoJual)
      UNION ALL
      SELECT CONCAT('tr_jualr_m ', m.TransRetail, '-', m.NoJualR), 'tr_jualr_d' FROM tr_jualr_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_jualr_d d WHERE d.TransRetail = m.TransRetail AND d.NoJualR = m.NoJualR)
      UNION ALL
      SELECT CONCAT('tr_beli_m ', m.TransBeli, '-', m.NoBeli), 'tr_beli_d' FROM tr_beli_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_beli_d d WHERE d.TransBeli = m.TransBeli AND d.NoBeli = m.NoBeli)
      UNION ALL
      SELECT CONCAT('tr_retjual_m ', m.NoRetJ), 'tr_retjual_d' FROM tr_retjual_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_retjual_d d WHERE d.NoRetJ = m.NoRetJ)
      UNION ALL
      SELECT CONCAT('tr_retjualr_m ', m.TransRetJ, '-', m.NoRetJ), 'tr_retjualr_d' FROM tr_retjualr_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_retjualr_d d WHERE d.TransRetJ = m.TransRetJ AND d.NoRetJ = m.NoRetJ)
      UNION ALL
      SELECT CONCAT('tr_retbeli_m ', m.NoRetB), 'tr_retbeli_d' FROM tr_retbeli_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_retbeli_d d WHERE d.NoRetB = m.NoRetB)
      UNION ALL
      SELECT CONCAT('tr_koreksistc_m ', m.NoKoreksi), 'tr_koreksistc_d' FROM tr_koreksistc_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_koreksistc_d d WHERE d.NoKoreksi = m.NoKoreksi)
      UNION ALL
      SELECT CONCAT('tr_pindahgd_m ', m.NoPindahGd), 'tr_pindahgd_d' FROM tr_pindahgd_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_pindahgd_d d WHERE d.NoPindahGd = m.NoPindahGd)
      UNION ALL
      SELECT CONCAT('tr_buanggd_m ', m.NoBuangGd), 'tr_buanggd_d' FROM tr_buanggd_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_buanggd_d d WHERE d.NoBuangGd = m.NoBuangGd)
      UNION ALL
      SELECT CONCAT('tr_hasilproduksi_m ', m.TransProd, '-', m.NoProduksi), 'tr_hasilproduksi_d' FROM tr_hasilproduksi_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_hasilproduksi_d d WHERE d.TransProd = m.TransProd AND d.NoProduksi = m.NoProduksi)
      UNION ALL
      SELECT CONCAT('tr_bbkeluar_m ', m.Transbb, '-', m.Nobb), 'tr_bbkeluar_d' FROM tr_bbkeluar_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_bbkeluar_d d WHERE d.Transbb = m.Transbb AND d.Nobb = m.Nobb)
      UNION ALL
      SELECT CONCAT('tr_jualrakitan_m ', m.TransJual, '-', m.NoJual), 'tr_jualrakitan_d' FROM tr_jualrakitan_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_jualrakitan_d d WHERE d.TransJual = m.TransJual AND d.NoJual = m.NoJual)
      UNION ALL
      SELECT CONCAT('tr_retjualrakitan_m ', m.TransRetJ, '-', m.NoRetJ), 'tr_retjualrakitan_d' FROM tr_retjualrakitan_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_retjualrakitan_d d WHERE d.TransRetJ = m.TransRetJ AND d.NoRetJ = m.NoRetJ)
      UNION ALL
      SELECT CONCAT('tr_pojual_m ', m.NoPO), 'tr_pojual_d' FROM tr_pojual_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_pojual_d d WHERE d.NoPO = m.NoPO)
      UNION ALL
      SELECT CONCAT('tr_pojualrakitan_m ', m.NoPo), 'tr_pojualrakitan_d' FROM tr_pojualrakitan_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_pojualrakitan_d d WHERE d.NoPo = m.NoPo)
      UNION ALL
      SELECT CONCAT('tr_pobeli_m ', m.NoPO), 'tr_pobeli_d' FROM tr_pobeli_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_pobeli_d d WHERE d.NoPO = m.NoPO)
      UNION ALL
      SELECT CONCAT('tr_bayarjual_m ', m.NoBayarJ), 'tr_bayarjual_d' FROM tr_bayarjual_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_bayarjual_d d WHERE d.NoBayarJ = m.NoBayarJ)
      UNION ALL
      SELECT CONCAT('tr_bayarbeli_m ', m.NoBayarB), 'tr_bayarbeli_d' FROM tr_bayarbeli_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_bayarbeli_d d WHERE d.NoBayarB = m.NoBayarB)
      UNION ALL
      SELECT CONCAT('tr_bayarjualrakitan_m ', m.NoBayarJ), 'tr_bayarjualrakitan_d' FROM tr_bayarjualrakitan_m m
       WHERE NOT EXISTS (SELECT 1 FROM tr_bayarjualrakitan_d d WHERE d.NoBayarJ = m.NoBayarJ)
    ) x
   ORDER BY x.Kolom, x.Kunci;

  SELECT Aturan, Kunci, Kolom, Tercatat, Hitungan FROM tmp_konsistensi ORDER BY Urut;
END$$

DELIMITER ;
