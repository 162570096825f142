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

-- The whole text in lower case but its first character ("budi SANTOSO" ->
-- "Budi santoso"), as the program's own ProperCase.
CREATE OR REPLACE FUNCTION ProperCase(pText VARCHAR(1000)) RETURNS VARCHAR(1000)
DETERMINISTIC NO SQL
BEGIN
  RETURN CONCAT(UPPER(LEFT(pText, 1)), LOWER(SUBSTRING(pText, 2)));
END$$

-- A document number as an SQL literal, for the statements the transaction
-- moving batch builds from it.
CREATE OR REPLACE FUNCTION sQuot(pText VARCHAR(255)) RETURNS VARCHAR(600)
DETERMINISTIC NO SQL
BEGIN
  RETURN QUOTE(pText);
END$$

DELIMITER ;
