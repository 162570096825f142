SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The entry time of a toll dispatch or receipt: the forms write it empty
-- for a new document and write back the stored value when they save it
-- again (the receipt's upsert leaves it alone), so an empty one is filled
-- with the moment of insertion.

DELIMITER $$

CREATE OR REPLACE TRIGGER tr_jualmaklon_m_bi_entry BEFORE INSERT ON tr_jualmaklon_m FOR EACH ROW
BEGIN
  IF NEW.TglEntry IS NULL OR NEW.TglEntry < '1900-01-02' THEN
    SET NEW.TglEntry = NOW();
  END IF;
  IF IFNULL(NEW.Diterima, '') = '' THEN
    SET NEW.Diterima = 'Tidak';
  END IF;
END$$

CREATE OR REPLACE TRIGGER tr_belimaklon_m_bi_entry BEFORE INSERT ON tr_belimaklon_m FOR EACH ROW
BEGIN
  IF NEW.TglEntry IS NULL OR NEW.TglEntry < '1900-01-02' THEN
    SET NEW.TglEntry = NOW();
  END IF;
END$$

DELIMITER ;
