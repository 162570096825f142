SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The cost of a sale or issue line is what the form stored: the cost of one
-- unit of the line's unit when the line was entered. A line stored without
-- one (NULL, or the column left out: the columns have no default, see
-- schema/branch/93_engine_line_costs.sql) takes the item's current average
-- times its factor; a given value, 0 included, is never changed.

DELIMITER $$

CREATE OR REPLACE FUNCTION stk_HargaBaris(pKodeBrg VARCHAR(20), pKonv DOUBLE) RETURNS DECIMAL(19,4)
READS SQL DATA
BEGIN
  DECLARE vHarga DECIMAL(19,4) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vHarga = NULL;
  SELECT ROUND(IFNULL(HargaAvg, 0) * stk_Konv(pKonv), 4) INTO vHarga FROM tm_barang WHERE KodeBrg = pKodeBrg LIMIT 1;
  RETURN vHarga;
END$$

CREATE OR REPLACE TRIGGER tr_jualr_d_bi_harga BEFORE INSERT ON tr_jualr_d FOR EACH ROW
BEGIN
  IF NEW.hargaavg IS NULL THEN
    SET NEW.hargaavg = stk_HargaBaris(NEW.KodeBrg, NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jual_d_bi_harga BEFORE INSERT ON tr_jual_d FOR EACH ROW
BEGIN
  IF NEW.HargaAvg IS NULL THEN
    SET NEW.HargaAvg = stk_HargaBaris(NEW.KodeBrg, NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_jualrakitan_d_bi_harga BEFORE INSERT ON tr_jualrakitan_d FOR EACH ROW
BEGIN
  IF NEW.HargaAvg IS NULL THEN
    SET NEW.HargaAvg = stk_HargaBaris(NEW.KodeBrg, NEW.Konv);
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_bbkeluar_d_bi_harga BEFORE INSERT ON tr_bbKeluar_d FOR EACH ROW
BEGIN
  IF NEW.HargaAvg IS NULL THEN
    SET NEW.HargaAvg = stk_HargaBaris(NEW.KodeBrg, NEW.Konv);
  END IF;
END$$

DELIMITER ;
