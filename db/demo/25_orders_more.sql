SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Wholesale price levels of the demo items. With the minimum-margin control
-- on (Approval / MinGPM "Y", 14_invoices.sql) a sales order prices a line by
-- the level of the customer's area: the demo customers are of "AREA1" and
-- "AREA2", so levels 1 and 2 need prices, or every line falls back to the
-- average cost with "Harga minim belum diset!". Level 1 is the wholesale
-- price, level 2 three percent below it (in whole hundreds); the margins are
-- kept in step with the average cost as the item master keeps them, and the
-- levels' minimum is five percent below their price. Items that already
-- have a level price are left as they are.

UPDATE tm_barang
SET HargaGrosir1 = HargaGrosir,
    HargaGrosir2 = ROUND(HargaGrosir * 0.97, -2),
    PersenGrosir1 = IF(IFNULL(HargaAvg, 0) = 0, 0, ROUND((HargaGrosir - HargaAvg) / HargaAvg * 100, 4)),
    PersenGrosir2 = IF(IFNULL(HargaAvg, 0) = 0, 0,
                       ROUND((ROUND(HargaGrosir * 0.97, -2) - HargaAvg) / HargaAvg * 100, 4)),
    PersenMinim1 = 5
WHERE KodeBrg IN ('8991234500017', 'ATK-001', 'ATK-002', 'ATK-009', 'ATK-010', 'MNM-001', 'SMN-001')
  AND IFNULL(HargaGrosir, 0) > 0
  AND IFNULL(HargaGrosir1, 0) = 0
  AND IFNULL(HargaGrosir2, 0) = 0;

-- Where the branch is split into divisions of sale (24_receivables_divisions.sql),
-- the sales order and the invoice take only items of the chosen division:
-- the demo items without one belong to the first division.
SET @velmora_demo_divisi_brg = CONCAT(
  'UPDATE tm_barang b JOIN (SELECT Cabang FROM `', REPLACE(IFNULL(@velmora_shared, 'dbmutasicabang'), '`', '``'),
  '`.tm_cabang WHERE DatabaseName = DATABASE() AND PecahDivisi = ''Ya'' ORDER BY UrutDivisi LIMIT 1) d
   SET b.DivisiBrg = d.Cabang
   WHERE b.KodeBrg IN (''8991234500017'', ''ATK-001'', ''ATK-002'', ''ATK-009'', ''ATK-010'', ''MNM-001'', ''SMN-001'')
     AND IFNULL(b.DivisiBrg, '''') = ''''');
PREPARE velmora_demo_stmt FROM @velmora_demo_divisi_brg;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;
