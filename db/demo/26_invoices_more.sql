SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- Wholesale invoices on a demo branch split into divisions: an invoice is
-- drawn from an order of the division chosen on it, so the open order
-- DEMOSO0101 (14_invoices.sql) is booked to the branch's first division when
-- the branch has divisions and the order has none yet; its customer C0002
-- gets the plain credit limit for each division where it has none, so that
-- the invoice passes the credit control there as it does on an undivided
-- branch. Nothing changes on a branch without divisions.

SET @velmora_demo_invoice_division = CONCAT(
  'UPDATE tr_pojual_m m SET m.DivisiJual = (SELECT c.Cabang FROM `', REPLACE(@velmora_shared, '`', '``'), '`.tm_cabang c
     WHERE c.DatabaseName = DATABASE() AND c.PecahDivisi = ''Ya'' ORDER BY c.UrutDivisi LIMIT 1)
   WHERE m.NoPO = ''DEMOSO0101'' AND IFNULL(m.DivisiJual, '''') = ''''
     AND NOT EXISTS (SELECT 1 FROM tr_pojual_d d WHERE d.NoPO = m.NoPO AND IFNULL(d.SdhTerima, 0) > 0)
     AND EXISTS (SELECT 1 FROM `', REPLACE(@velmora_shared, '`', '``'), '`.tm_cabang c
                  WHERE c.DatabaseName = DATABASE() AND c.PecahDivisi = ''Ya'')');
PREPARE velmora_demo_stmt FROM @velmora_demo_invoice_division;
EXECUTE velmora_demo_stmt;
DEALLOCATE PREPARE velmora_demo_stmt;

UPDATE tm_customer
   SET CreditLimitDivisi1 = IF(IFNULL(CreditLimitDivisi1, 0) = 0, CreditLimit, CreditLimitDivisi1),
       CreditLimitDivisi2 = IF(IFNULL(CreditLimitDivisi2, 0) = 0, CreditLimit, CreditLimitDivisi2)
 WHERE KodeCust = 'C0002';
