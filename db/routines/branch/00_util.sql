SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER $$

-- A text of pLength random capital letters (one-time passwords).
CREATE OR REPLACE FUNCTION GenerateRandomAlpha(pLength INT) RETURNS VARCHAR(255)
NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE vText VARCHAR(255) DEFAULT '';
  DECLARE i INT DEFAULT 0;
  WHILE i < LEAST(IFNULL(pLength, 0), 255) DO
    SET vText = CONCAT(vText, CHAR(65 + FLOOR(RAND() * 26)));
    SET i = i + 1;
  END WHILE;
  RETURN vText;
END$$

DELIMITER ;
