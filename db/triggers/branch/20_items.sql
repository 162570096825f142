SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The cost of one larger unit follows the item's average cost: whenever
-- HargaAvg or a unit factor changes, HargaAvg1..3 become HargaAvg × Konv1..3.
-- A change that sets HargaAvgN alone (an import of unit costs) stays as given.

DELIMITER $$

CREATE OR REPLACE TRIGGER tm_barang_bu_hargaavg BEFORE UPDATE ON tm_barang FOR EACH ROW
BEGIN
  IF NOT (OLD.HargaAvg <=> NEW.HargaAvg AND OLD.Konv1 <=> NEW.Konv1 AND OLD.Konv2 <=> NEW.Konv2
          AND OLD.Konv3 <=> NEW.Konv3) THEN
    SET NEW.HargaAvg1 = ROUND(IFNULL(NEW.HargaAvg, 0) * IFNULL(NEW.Konv1, 0), 4);
    SET NEW.HargaAvg2 = ROUND(IFNULL(NEW.HargaAvg, 0) * IFNULL(NEW.Konv2, 0), 4);
    SET NEW.HargaAvg3 = ROUND(IFNULL(NEW.HargaAvg, 0) * IFNULL(NEW.Konv3, 0), 4);
  END IF;
END$$

DELIMITER ;
