SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- What settled each wholesale invoice, counted from the documents: the
-- returns and the payments' allocations that name it (by number, and by its
-- code unless they leave the code empty) and belong to its own customer,
-- not cancelled, with a date, each at its own rate (a rate of 0 or none
-- counts 1). The receivables ageing counts a return or payment this way for
-- the invoice at every cut-off after its date; tr_jual_m.Dilunasi keeps the
-- figure (mtr_HitungDilunasi writes it, CekKonsistensi compares).
-- Invoices that nothing settles have no row.
CREATE OR REPLACE ALGORITHM = TEMPTABLE VIEW tr_jual_dilunasi AS
SELECT x.TransJual, x.NoJual, SUM(x.Nilai) AS Dilunasi
  FROM (SELECT j.TransJual, j.NoJual, IFNULL(r.Nilai, 0) * IF(IFNULL(r.ExRate, 0) = 0, 1, r.ExRate) AS Nilai
          FROM tr_jual_m j
          JOIN tr_retjual_m r
            ON r.NoJual = j.NoJual AND r.KodeCust = j.KodeCust
           AND (IFNULL(r.TransJual, '') = '' OR r.TransJual = j.TransJual)
         WHERE r.TglRetJ IS NOT NULL AND NOT (r.TglBatal IS NOT NULL AND r.TglBatal > '1900-01-01')
        UNION ALL
        SELECT j.TransJual, j.NoJual, IFNULL(s.Nilai, 0) * IF(IFNULL(s.ExRate, 0) = 0, 1, s.ExRate)
          FROM tr_jual_m j
          JOIN tr_scrbayarjual s
            ON s.NoJual = j.NoJual AND (IFNULL(s.TransJual, '') = '' OR s.TransJual = j.TransJual)
          JOIN tr_bayarjual_m p ON p.NoBayarJ = s.NoBayarJ AND p.KodeCust = j.KodeCust
         WHERE p.TglBayarJ IS NOT NULL AND NOT (p.TglBatal IS NOT NULL AND p.TglBatal > '1900-01-01')) x
 GROUP BY x.TransJual, x.NoJual;
