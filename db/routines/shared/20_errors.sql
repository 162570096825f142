SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- Stops the caller's batch with pPesan when pKondisi is true; a NULL
-- condition raises nothing. The same as the branch's ShowError, for the
-- scripts that run against this database.
CREATE OR REPLACE PROCEDURE ShowError(pPesan VARCHAR(250), pKondisi INT)
NO SQL
BEGIN
  DECLARE vPesan VARCHAR(250) DEFAULT IFNULL(pPesan, '');
  IF pKondisi THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vPesan;
  END IF;
END$$

DELIMITER ;
