SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- Whether a return or payment allocation of customer pKodeCust naming
-- invoice pNoJual (code pTransJual, empty for any) names an invoice of that
-- customer: 1 or 0.
CREATE OR REPLACE FUNCTION mtr_NotaSendiri(pTransJual VARCHAR(2), pNoJual VARCHAR(11), pKodeCust VARCHAR(10))
RETURNS TINYINT
READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM tr_jual_m j WHERE j.NoJual = pNoJual AND j.KodeCust = pKodeCust
                    AND (IFNULL(pTransJual, '') = '' OR j.TransJual = pTransJual));
END$$

-- Writes tr_jual_m.Dilunasi from its count (the view tr_jual_dilunasi): of
-- the invoices numbered pNoJual, whatever their code (a save whose returns
-- or customer changed), or, for NULL, of every invoice whose figure is
-- missing (the loader after an upgrade, documents written by hand). The
-- invoices of one number are read by a plain query, which locks nothing,
-- and written by their key: a locking read of returns and payments by
-- invoice number would hold the gap where another desk's next return or
-- payment goes. The caller holds the invoice's customer, so what it reads
-- is current.
-- The same call keeps whether each payment allocation and return naming
-- the number names an invoice of its own customer (NotaSendiri,
-- schema/branch/97_engine_settled_named.sql): read the same way, and only
-- the rows whose mark changed are written, by their key (an invoice deleted,
-- or its customer or code changed, unmarks them; one saved marks them).
CREATE OR REPLACE PROCEDURE mtr_HitungDilunasi(pNoJual VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vDilunasi DECIMAL(38,8);
  IF pNoJual IS NULL THEN
    UPDATE tr_jual_m a
      LEFT JOIN tr_jual_dilunasi v ON v.TransJual = a.TransJual AND v.NoJual = a.NoJual
       SET a.Dilunasi = IFNULL(v.Dilunasi, 0)
     WHERE a.Dilunasi IS NULL;
    UPDATE tr_scrbayarjual x JOIN tr_bayarjual_m p ON p.NoBayarJ = x.NoBayarJ
       SET x.NotaSendiri = mtr_NotaSendiri(x.TransJual, x.NoJual, p.KodeCust)
     WHERE x.NotaSendiri IS NULL;
    UPDATE tr_retjual_m r SET r.NotaSendiri = mtr_NotaSendiri(r.TransJual, r.NoJual, r.KodeCust)
     WHERE r.NotaSendiri IS NULL;
  ELSE
    FOR j IN (SELECT TransJual FROM tr_jual_m WHERE NoJual = pNoJual) DO
      SELECT IFNULL(SUM(Dilunasi), 0) INTO vDilunasi FROM tr_jual_dilunasi
       WHERE TransJual = j.TransJual AND NoJual = pNoJual;
      UPDATE tr_jual_m SET Dilunasi = vDilunasi
       WHERE TransJual = j.TransJual AND NoJual = pNoJual AND NOT (Dilunasi <=> vDilunasi);
    END FOR;
    FOR x IN (SELECT y.NoBayarJ, y.ItemSBayarJ, y.Nota
                FROM (SELECT x.NoBayarJ, x.ItemSBayarJ, x.NotaSendiri,
                             mtr_NotaSendiri(x.TransJual, x.NoJual, p.KodeCust) AS Nota
                        FROM tr_scrbayarjual x JOIN tr_bayarjual_m p ON p.NoBayarJ = x.NoBayarJ
                       WHERE x.NoJual = pNoJual) y
               WHERE NOT (y.NotaSendiri <=> y.Nota)) DO
      UPDATE tr_scrbayarjual SET NotaSendiri = x.Nota WHERE NoBayarJ = x.NoBayarJ AND ItemSBayarJ = x.ItemSBayarJ;
    END FOR;
    FOR r IN (SELECT y.NoRetJ, y.Nota
                FROM (SELECT NoRetJ, NotaSendiri, mtr_NotaSendiri(TransJual, NoJual, KodeCust) AS Nota
                        FROM tr_retjual_m WHERE NoJual = pNoJual) y
               WHERE NOT (y.NotaSendiri <=> y.Nota)) DO
      UPDATE tr_retjual_m SET NotaSendiri = r.Nota WHERE NoRetJ = r.NoRetJ;
    END FOR;
  END IF;
END$$

DELIMITER ;
