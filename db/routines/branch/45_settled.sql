SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- Writes tr_jual_m.Dilunasi from its count (the view tr_jual_dilunasi): of
-- the invoices numbered pNoJual, whatever their code (a save whose returns
-- or customer changed), or, for NULL, of every invoice whose figure is
-- missing (the loader after an upgrade, documents written by hand). The
-- invoices of one number are read by a plain query, which locks nothing,
-- and written by their key: a locking read of returns and payments by
-- invoice number would hold the gap where another desk's next return or
-- payment goes. The caller holds the invoice's customer, so what it reads
-- is current.
CREATE OR REPLACE PROCEDURE mtr_HitungDilunasi(pNoJual VARCHAR(11))
MODIFIES SQL DATA
BEGIN
  DECLARE vDilunasi DECIMAL(38,8);
  IF pNoJual IS NULL THEN
    UPDATE tr_jual_m a
      LEFT JOIN tr_jual_dilunasi v ON v.TransJual = a.TransJual AND v.NoJual = a.NoJual
       SET a.Dilunasi = IFNULL(v.Dilunasi, 0)
     WHERE a.Dilunasi IS NULL;
  ELSE
    FOR j IN (SELECT TransJual FROM tr_jual_m WHERE NoJual = pNoJual) DO
      SELECT IFNULL(SUM(Dilunasi), 0) INTO vDilunasi FROM tr_jual_dilunasi
       WHERE TransJual = j.TransJual AND NoJual = pNoJual;
      UPDATE tr_jual_m SET Dilunasi = vDilunasi
       WHERE TransJual = j.TransJual AND NoJual = pNoJual AND NOT (Dilunasi <=> vDilunasi);
    END FOR;
  END IF;
END$$

DELIMITER ;
